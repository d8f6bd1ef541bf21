// The byte notation shared by case files and terminal sessions: every byte a
// test expects is written by hand, so CR, LF and blanks must be visible and a
// slip in the notation must be an error rather than a silently different byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace recio::e2e {

// Appends the bytes that `text` denotes to `out`. Returns an empty string on
// success, else a message naming the fault and its column (1-based).
std::string decode_bytes(std::string_view text, std::string& out);

// The notation of `bytes`, readable in a report: escapes for control bytes,
// {n} for runs of blanks and for a blank at either end.
std::string render_bytes(std::string_view bytes);

// One "=== keyword argument" line of a script with the data lines under it.
struct Directive {
    std::string keyword;
    std::string argument;  // raw text after the one blank behind the keyword
    std::string data;      // decoded bytes of the data lines that follow
    bool has_data_lines = false;
    int line = 0;
};

struct Script {
    std::vector<Directive> directives;
    std::string error;  // "line N: ..." when the text is malformed
};

// Splits a script into directives. Comment lines start with '#', empty lines
// are ignored, any other line is a data line of the directive above it.
Script parse_script(std::string_view text);

// A decoded argument, or an error message when the argument is malformed.
struct Decoded {
    std::string bytes;
    std::string error;
};
Decoded decode_argument(const Directive& d);

}  // namespace recio::e2e
