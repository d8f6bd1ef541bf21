/*
 * Turns the text of a session file into checked sessions, or into one error text naming a line.
 * parse_script splits the text into directives; each is looked up in the keyword table, checked
 * for shape, and then added to the session opened last, as setup or as a step. Rules that need the
 * whole session, such as how its steps end, wait until the next session directive or the end of
 * the text. The first error stops the parse, so the session list is only complete when the error
 * is empty.
 */
#include "session_file.hpp"

#include "notation.hpp"

#include <array>
#include <set>

namespace recio::e2e {
namespace {

enum class Role { session, setup, step };
enum class Argument { none, label, name, number, bytes };

struct Keyword {
    std::string_view word;
    Role role;
    Argument argument;
    // When false, a directive followed by data lines is refused by shape_error.
    bool takes_data;
};

// Every directive a session may hold; any other keyword is an error. The
// setup directives come before the first step.
constexpr std::array<Keyword, 10> keywords{{
    {"session", Role::session, Argument::label, false},
    {"program", Role::setup, Argument::name, false},
    {"arg", Role::setup, Argument::bytes, false},
    {"file", Role::setup, Argument::name, true},
    {"timeout", Role::setup, Argument::number, false},
    {"expect", Role::step, Argument::bytes, true},
    {"type", Role::step, Argument::bytes, true},
    {"eof", Role::step, Argument::none, false},
    {"exit", Role::step, Argument::number, false},
    {"end", Role::step, Argument::none, false},
}};

// The result points into the constant table, so it stays valid; null means the word is no
// directive.
const Keyword* find_keyword(std::string_view word) {
    for (const Keyword& k : keywords)
        if (k.word == word) return &k;
    return nullptr;
}

std::string at(int line, std::string_view what) { return "line " + std::to_string(line) + ": " + std::string(what); }

// The bytes of an expect or type step: its argument, then its data lines.
std::string step_bytes(const Directive& d, std::string& bytes) {
    Decoded v = decode_argument(d);
    if (!v.error.empty()) return v.error;
    bytes = v.bytes + d.data;
    // complete_error calls back() on the bytes of a type step, so an empty step must not get past
    // this point.
    if (bytes.empty()) return at(d.line, "\"" + d.keyword + "\" needs bytes");
    return {};
}

// Must pass before add_setup or add_step sees the directive, since they rely on the argument
// having the form its keyword asks for.
std::string shape_error(const Directive& d, const Keyword& k) {
    std::string kw = "\"" + d.keyword + "\"";
    if (d.has_data_lines && !k.takes_data) return at(d.line, kw + " takes no data lines");
    switch (k.argument) {
    case Argument::none:
        if (!d.argument.empty()) return at(d.line, kw + " takes no argument");
        break;
    case Argument::label:
        if (d.argument.empty()) return at(d.line, kw + " needs a name");
        break;
    case Argument::name:
        if (auto err = file_name_error(d.argument); !err.empty()) return at(d.line, kw + ": " + err);
        break;
    case Argument::number:
        // add_setup and add_step dereference parse_count of this same argument without a test of
        // their own. Zero passes here; a zero timeout is refused later by complete_error.
        if (!parse_count(d.argument)) return at(d.line, kw + " needs a non-negative number");
        break;
    // Left to decode_argument, whose errors step_bytes and add_setup pass on.
    case Argument::bytes:
        break;
    }
    return {};
}

std::string add_step(Session& s, const Directive& d) {
    Step step{StepKind::expect, {}, 0, d.line};
    if (d.keyword == "expect" || d.keyword == "type") {
        step.kind = d.keyword == "expect" ? StepKind::expect : StepKind::type;
        if (auto err = step_bytes(d, step.bytes); !err.empty()) return err;
    } else if (d.keyword == "eof") step.kind = StepKind::eof;
    else if (d.keyword == "exit") {
        step.kind = StepKind::exit;
        step.status = *parse_count(d.argument);
    } else step.kind = StepKind::end;
    s.steps.push_back(std::move(step));
    return {};
}

std::string add_setup(Session& s, const Directive& d, std::set<std::string>& seen) {
    if (!s.steps.empty()) return at(d.line, "\"" + d.keyword + "\" after the first step");
    // arg and file may repeat, so the test order keeps them out of the set; a repeated file name
    // is caught further down.
    if (d.keyword != "arg" && d.keyword != "file" && !seen.insert(d.keyword).second)
        return at(d.line, "\"" + d.keyword + "\" given twice in one session");
    if (d.keyword == "program") s.program = d.argument;
    else if (d.keyword == "timeout") s.timeout_seconds = *parse_count(d.argument);
    else if (d.keyword == "file") {
        for (const FileState& f : s.files_before)
            if (f.name == d.argument) return at(d.line, "file " + d.argument + " given twice");
        s.files_before.push_back({d.argument, d.data});
    } else {
        Decoded v = decode_argument(d);
        if (!v.error.empty()) return v.error;
        if (v.bytes.empty()) return at(d.line, "\"arg\" needs a value");
        s.args.push_back(v.bytes);
    }
    return {};
}

// The order rules of the steps: eof only where a line begins, and the script
// ends with "exit N" and then "end", which stand nowhere else.
std::string complete_error(const Session& s) {
    std::string where = "session \"" + s.name + "\" (line " + std::to_string(s.line) + "): ";
    if (s.program.empty()) return where + "no program";
    if (s.timeout_seconds == 0) return where + "timeout must be at least 1 second";
    bool at_line_start = true;
    for (std::size_t i = 0; i < s.steps.size(); ++i) {
        const Step& st = s.steps[i];
        // Adding to i instead of subtracting from the unsigned size avoids wrapping when there are
        // fewer than two steps. With 5 steps, i = 2 gives 4 and is false, i = 3 gives 5 and is
        // true.
        bool last_two = i + 2 >= s.steps.size();
        if ((st.kind == StepKind::exit || st.kind == StepKind::end) && !last_two)
            return at(st.line, "\"exit\" and \"end\" must be the last two steps");
        // Only typed bytes move this state: expect and eof leave it alone. Typing "ab\r" allows a
        // later eof, typing "ab" does not, and an eof before anything is typed is allowed.
        if (st.kind == StepKind::type) at_line_start = st.bytes.back() == '\r' || st.bytes.back() == '\n';
        if (st.kind == StepKind::eof && !at_line_start)
            return at(st.line, "\"eof\" must come at the start of a line (after a typed \\r or \\n)");
    }
    std::size_t n = s.steps.size();
    // The loop lets exit and end stand in either order within the last two places; this fixes the
    // order. Testing n < 2 first keeps the indexes in range.
    if (n < 2 || s.steps[n - 2].kind != StepKind::exit || s.steps[n - 1].kind != StepKind::end)
        return where + "the steps must end with \"exit N\" and then \"end\"";
    return {};
}

}  // namespace

SessionFile parse_session_file(std::string_view text) {
    SessionFile f;
    Script script = parse_script(text);
    if (!script.error.empty()) {
        f.error = script.error;
        return f;
    }
    std::set<std::string> names;
    // Setup keywords already used in the current session, whereas names spans the whole file.
    std::set<std::string> seen;
    for (const Directive& d : script.directives) {
        const Keyword* k = find_keyword(d.keyword);
        // An unknown keyword leaves k null but err set, so each later use of k is guarded by
        // err.empty().
        std::string err = !k ? at(d.line, "unknown directive \"" + d.keyword + "\"") : shape_error(d, *k);
        if (err.empty() && k->role == Role::session) {
            // A new session directive closes the one before it, which must be complete by then;
            // the last one is checked after the loop.
            if (!f.sessions.empty()) err = complete_error(f.sessions.back());
            if (err.empty() && !names.insert(d.argument).second)
                err = at(d.line, "a second session named \"" + d.argument + "\"");
            if (err.empty()) {
                f.sessions.push_back(Session{});
                f.sessions.back().name = d.argument;
                f.sessions.back().line = d.line;
                seen.clear();
            }
        } else if (err.empty() && f.sessions.empty()) {
            err = at(d.line, "\"" + d.keyword + "\" before the first \"=== session\"");
        } else if (err.empty()) {
            err = k->role == Role::setup ? add_setup(f.sessions.back(), d, seen) : add_step(f.sessions.back(), d);
        }
        if (!err.empty()) {
            f.error = err;
            return f;
        }
    }
    if (f.sessions.empty()) f.error = "no session in the file";
    else f.error = complete_error(f.sessions.back());
    return f;
}

}  // namespace recio::e2e
