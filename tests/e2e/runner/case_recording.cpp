/*
 * Writes a case as text in the notation parse_case_file reads, with the results of a run as the
 * expectations. Inputs come from the case; streams, status and files come from the run. Values the
 * parser would assume anyway, such as empty streams, status 0 and the default timeout, are left
 * out.
 */
#include "case_recording.hpp"

#include <algorithm>

#include "notation.hpp"

namespace recio::e2e {
namespace {

// A data line may not begin like a comment or a directive. Built piece by piece: GCC 12 at
// -O3 warns falsely (-Wrestrict) about inserting into a string.
std::string data_line(std::string_view bytes) {
    const std::string text = render_bytes(bytes);
    std::string line;
    std::size_t from = 0;
    // "#a" becomes "\#a". For "===x" the first "=" is written as an escape and from skips it,
    // giving "\x3D==x".
    if (text.starts_with("#")) {
        line += '\\';
    } else if (text.starts_with("===")) {
        line += "\\x3D";
        from = 1;
    }
    line.append(text, from);
    line += '\n';
    return line;
}

// The argument is written as it stands, so a caller with arbitrary bytes has to render them first,
// as recorded_case does for "arg".
void add_directive(std::string& out, std::string_view keyword, std::string_view argument) {
    out += "=== ";
    out += keyword;
    if (!argument.empty()) {
        out += ' ';
        out += argument;
    }
    out += '\n';
}

void add_data(std::string& out, std::string_view keyword, std::string_view argument, std::string_view bytes) {
    add_directive(out, keyword, argument);
    out += data_lines(bytes);
}

// The pointer refers into files and holds only while that vector is unchanged.
const FileState* find_file(const std::vector<FileState>& files, const std::string& name) {
    auto it = std::find_if(files.begin(), files.end(), [&](const FileState& f) { return f.name == name; });
    return it == files.end() ? nullptr : &*it;
}

}  // namespace

std::string data_lines(std::string_view bytes) {
    std::string out;
    while (!bytes.empty()) {
        std::size_t end = bytes.find('\n');
        // Cuts after the LF: "a\nb" gives "a\n" and "b". Without the npos case, npos + 1 would
        // wrap to 0 and the loop would never advance.
        end = end == std::string_view::npos ? bytes.size() : end + 1;
        out += data_line(bytes.substr(0, end));
        bytes.remove_prefix(end);
    }
    return out;
}

std::string recorded_case(const Case& c, const RunResult& run) {
    std::string out;
    add_directive(out, "case", c.name);
    add_directive(out, "program", c.program);
    for (const std::string& a : c.args) add_directive(out, "arg", render_bytes(a));
    if (!c.stdin_bytes.empty()) add_data(out, "stdin", "", c.stdin_bytes);
    // Content is dereferenced unchecked: files given before a run must have a value, as the
    // parser's "file" directive ensures.
    for (const FileState& f : c.files_before) add_data(out, "file", f.name, *f.content);
    for (int stream : c.closed_streams) add_directive(out, "closed", std::to_string(stream));
    if (c.file_size_limit) add_directive(out, "file-size-limit", std::to_string(*c.file_size_limit));
    if (!run.stdout_bytes.empty()) add_data(out, "stdout", "", run.stdout_bytes);
    if (!run.stderr_bytes.empty()) add_data(out, "stderr", "", run.stderr_bytes);
    if (run.status != 0) add_directive(out, "status", std::to_string(run.status));
    for (const FileState& f : run.files) {
        const FileState* before = find_file(c.files_before, f.name);
        // A given file holding "a" is left out if it still holds "a", and recorded if it now holds
        // "b".
        if (before == nullptr || before->content != f.content) add_data(out, "file-after", f.name, *f.content);
    }
    for (const FileState& f : c.files_before)
        if (find_file(run.files, f.name) == nullptr) add_directive(out, "absent-after", f.name);
    if (c.timeout_seconds != default_timeout_seconds)
        add_directive(out, "timeout", std::to_string(c.timeout_seconds));
    return out;
}

}  // namespace recio::e2e
