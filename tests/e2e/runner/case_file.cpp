/*
 * Turns the text of a case file into a list of cases, or into one message for the first fault it
 * meets. The directives from parse_script are looked up in the keyword table, checked for shape
 * and then applied to the last case of the list. A case has no closing mark, so it is checked as a
 * whole when the next "case" directive or the end of the file is reached. The helpers return an
 * error text, empty for success. Cases parsed before an error stay in the result, so a caller has
 * to look at the error first.
 */
#include "case_file.hpp"

#include "notation.hpp"

#include <array>
#include <set>

namespace recio::e2e {
namespace {

// Selects the check in shape_error. label and bytes both demand only a non-empty argument there;
// the notation inside a bytes argument is decoded later, in apply.
enum class Argument { none, label, name, number, bytes };

struct Keyword {
    std::string_view word;
    Argument argument;
    bool takes_data;  // data lines may follow
    // When false, a second use within one case is an error. "case" is also marked false, yet may
    // recur in a file because parse_case_file handles it before that check.
    bool repeatable;
};

// Every directive a case may hold; any other keyword is an error.
constexpr std::array<Keyword, 13> keywords{{
    {"case", Argument::label, false, false},
    {"program", Argument::name, false, false},
    {"arg", Argument::bytes, false, true},
    {"stdin", Argument::none, true, false},
    {"file", Argument::name, true, true},
    {"stdout", Argument::none, true, false},
    {"stderr", Argument::none, true, false},
    {"status", Argument::number, false, false},
    {"file-after", Argument::name, true, true},
    {"absent-after", Argument::name, false, true},
    {"timeout", Argument::number, false, false},
    {"closed", Argument::number, false, true},
    {"file-size-limit", Argument::number, false, false},
}};

// The result points into the constant table, so it stays valid; null means an unknown keyword.
const Keyword* find_keyword(std::string_view word) {
    for (const Keyword& k : keywords)
        if (k.word == word) return &k;
    return nullptr;
}

std::string at(const Directive& d, std::string_view what) {
    return "line " + std::to_string(d.line) + ": " + std::string(what);
}

// Checks the argument and data of `d` against its keyword.
std::string shape_error(const Directive& d, const Keyword& k) {
    // The check goes one way: a keyword that takes data may also stand without data lines.
    if (d.has_data_lines && !k.takes_data) return at(d, "\"" + d.keyword + "\" takes no data lines");
    switch (k.argument) {
    case Argument::none:
        if (!d.argument.empty()) return at(d, "\"" + d.keyword + "\" takes no argument");
        break;
    case Argument::label:
        if (d.argument.empty()) return at(d, "\"" + d.keyword + "\" needs a name");
        break;
    case Argument::name:
        if (auto err = file_name_error(d.argument); !err.empty()) return at(d, "\"" + d.keyword + "\": " + err);
        break;
    case Argument::number:
        // apply dereferences parse_count's result without a test, which is sound only because this
        // check has passed first.
        if (!parse_count(d.argument)) return at(d, "\"" + d.keyword + "\" needs a non-negative number");
        break;
    case Argument::bytes:
        if (d.argument.empty()) return at(d, "\"" + d.keyword + "\" needs a value");
        break;
    }
    return {};
}

// Applies one directive to the case being built.
std::string apply(Case& c, const Directive& d) {
    // Expects a directive that has passed shape_error. A keyword added to the table also needs a
    // branch here, or it is accepted and has no effect.
    if (d.keyword == "program") c.program = d.argument;
    else if (d.keyword == "arg") {
        Decoded v = decode_argument(d);
        if (!v.error.empty()) return v.error;
        c.args.push_back(v.bytes);
    } else if (d.keyword == "stdin") c.stdin_bytes = d.data;
    else if (d.keyword == "stdout") c.expected_stdout = d.data;
    else if (d.keyword == "stderr") c.expected_stderr = d.data;
    else if (d.keyword == "status") c.expected_status = *parse_count(d.argument);
    else if (d.keyword == "timeout") c.timeout_seconds = *parse_count(d.argument);
    else if (d.keyword == "file") c.files_before.push_back({d.argument, d.data});
    else if (d.keyword == "file-after") c.files_after.push_back({d.argument, d.data});
    else if (d.keyword == "absent-after") c.files_after.push_back({d.argument, std::nullopt});
    else if (d.keyword == "file-size-limit") c.file_size_limit = *parse_count(d.argument);
    else if (d.keyword == "closed") {
        const int stream = *parse_count(d.argument);
        // The number later indexes the three entries of bytes_given in complete_error, so 3 has to
        // be refused here.
        if (stream > 2) return at(d, "\"closed\" names a standard stream: 0, 1 or 2");
        c.closed_streams.push_back(stream);
    }
    return {};
}

// Called once for each list, so a name may stand in both, as for a file the program changes.
// "absent-after" shares files_after with "file-after", so naming one file in both is an error.
std::string duplicate_file_error(const std::vector<FileState>& files, std::string_view what) {
    std::set<std::string> seen;
    for (const FileState& f : files)
        if (!seen.insert(f.name).second) return "file " + f.name + " is named twice in " + std::string(what);
    return {};
}

// Holds the checks that need the whole case, since its directives may come in any order.
std::string complete_error(const Case& c) {
    std::string where = "case \"" + c.name + "\" (line " + std::to_string(c.line) + "): ";
    if (c.program.empty()) return where + "no program";
    // A count of 0 passes shape_error, so it is refused here; a case without the directive keeps
    // the default.
    if (c.timeout_seconds == 0) return where + "timeout must be at least 1 second";
    for (int stream : c.closed_streams) {
        // Indexed by stream number: with "closed 1" and expected output "x", bytes_given[1] is
        // true and the case is refused. An empty stdout section passes.
        const bool bytes_given[3] = {!c.stdin_bytes.empty(), !c.expected_stdout.empty(), !c.expected_stderr.empty()};
        if (bytes_given[stream]) return where + "bytes given for standard stream " + std::to_string(stream) + ", which is closed";
    }
    if (auto err = duplicate_file_error(c.files_before, "the files before the run"); !err.empty()) return where + err;
    if (auto err = duplicate_file_error(c.files_after, "the files after the run"); !err.empty()) return where + err;
    return {};
}

}  // namespace

CaseFile parse_case_file(std::string_view text) {
    CaseFile f;
    Script s = parse_script(text);
    if (!s.error.empty()) {
        f.error = s.error;
        return f;
    }
    // Emptied at each new case, whereas case_names lasts for the whole file.
    std::set<std::string> seen_in_case;
    std::set<std::string> case_names;
    for (const Directive& d : s.directives) {
        const Keyword* k = find_keyword(d.keyword);
        if (!k) {
            f.error = at(d, "unknown directive \"" + d.keyword + "\"");
            return f;
        }
        if (auto err = shape_error(d, *k); !err.empty()) {
            f.error = err;
            return f;
        }
        if (d.keyword == "case") {
            // The previous case is checked before the new one is appended, while back() still
            // refers to it.
            if (!f.cases.empty())
                if (auto err = complete_error(f.cases.back()); !err.empty()) {
                    f.error = err;
                    return f;
                }
            if (!case_names.insert(d.argument).second) {
                f.error = at(d, "a second case named \"" + d.argument + "\"");
                return f;
            }
            f.cases.push_back(Case{});
            f.cases.back().name = d.argument;
            f.cases.back().line = d.line;
            seen_in_case.clear();
            continue;
        }
        // apply works on cases.back(), which must not be called on an empty vector.
        if (f.cases.empty()) {
            f.error = at(d, "\"" + d.keyword + "\" before the first \"=== case\"");
            return f;
        }
        // Repeatable keywords never enter the set: two "arg" lines pass, while a second "status"
        // fails to insert and is reported.
        if (!k->repeatable && !seen_in_case.insert(d.keyword).second) {
            f.error = at(d, "\"" + d.keyword + "\" given twice in one case");
            return f;
        }
        if (auto err = apply(f.cases.back(), d); !err.empty()) {
            f.error = err;
            return f;
        }
    }
    // No "case" directive follows the last case, so its check as a whole happens here.
    if (f.cases.empty()) f.error = "no case in the file";
    else f.error = complete_error(f.cases.back());
    return f;
}

}  // namespace recio::e2e
