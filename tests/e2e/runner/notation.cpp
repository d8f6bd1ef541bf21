/*
 * Translates between raw bytes and a printable notation, and splits a script into directives whose
 * data lines pass through the same decoder. Decoding walks the text with one index that the
 * helpers share: each moves it past what it consumed or returns an error. Errors are strings,
 * empty on success; the decoder supplies the column and parse_script the line. Bytes decoded
 * before a fault stay in the output, so callers check the error before they use the result.
 */
#include "notation.hpp"

#include <array>
#include <charconv>

namespace recio::e2e {
namespace {

// Bounds the count, not the size of the result: `{1000000*ab}` is accepted and gives 2000000
// bytes.
constexpr std::size_t max_repeat = 1'000'000;

// The character written after a backslash and the byte it stands for. `\#` lets a data line begin
// with '#', which parse_script would otherwise skip as a comment.
struct Escape {
    char letter;
    char byte;
};

// The whole set of single-letter escapes; anything else after '\' is an error.
constexpr std::array<Escape, 7> escapes{{
    {'r', '\r'}, {'n', '\n'}, {'t', '\t'}, {'\\', '\\'}, {'{', '{'}, {'}', '}'}, {'#', '#'},
}};

std::string at_column(std::size_t index, std::string_view what) {
    return "column " + std::to_string(index + 1) + ": " + std::string(what);
}

// Returns -1 for a character that is no hex digit; decode_one uses the same value for a digit
// missing at the end of the text.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool is_plain_byte(char c) {
    auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x7f;
}

// Decodes one byte starting at text[i] (a plain character or an escape) and
// advances i. Braces are not plain: the caller handles repeats.
std::string decode_one(std::string_view text, std::size_t& i, std::string& out) {
    // The caller guarantees that i is inside the text.
    char c = text[i];
    if (c == '}') return at_column(i, "unmatched '}' (write \\} for a brace)");
    if (!is_plain_byte(c)) return at_column(i, "a control or non-ASCII byte must be written as an escape");
    if (c != '\\') {
        out.push_back(c);
        ++i;
        return {};
    }
    if (i + 1 >= text.size()) return at_column(i, "'\\' at the end of the line");
    char e = text[i + 1];
    if (e == 'x') {
        int hi = i + 2 < text.size() ? hex_value(text[i + 2]) : -1;
        int lo = i + 3 < text.size() ? hex_value(text[i + 3]) : -1;
        if (hi < 0 || lo < 0) return at_column(i, "\\x needs exactly two hex digits");
        // For `\x0D` the digits give 0 * 16 + 13 = 13, and the index moves over all four
        // characters.
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 4;
        return {};
    }
    for (const Escape& x : escapes) {
        if (x.letter == e) {
            out.push_back(x.byte);
            i += 2;
            return {};
        }
    }
    return at_column(i, std::string("unknown escape \\") + e);
}

// Decodes "{n}" (n blanks) or "{n*text}" (n copies of text) starting at text[i].
std::string decode_repeat(std::string_view text, std::size_t& i, std::string& out) {
    std::size_t start = i;
    std::size_t count = 0;
    const char* first = text.data() + i + 1;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, count);
    // At the end of the text from_chars reports an error, so `*first` is not read there. The test
    // of the first digit refuses `{0}` and `{03}`.
    if (ec != std::errc{} || end == first || !(*first >= '1' && *first <= '9'))
        return at_column(start, "'{' must start a repeat {n} or {n*text} with n from 1 (write \\{ for a brace)");
    if (count > max_repeat) return at_column(start, "repeat count too large");
    i = static_cast<std::size_t>(end - text.data());
    std::string unit = " ";
    if (i < text.size() && text[i] == '*') {
        ++i;
        unit.clear();
        while (i < text.size() && text[i] != '}') {
            if (text[i] == '{') return at_column(i, "repeats do not nest");
            // Escapes are decoded inside the repeat, so `\}` is a brace of the text while a bare
            // '}' ends it: `{2*\}}` gives two closing braces.
            if (auto err = decode_one(text, i, unit); !err.empty()) return err;
        }
        if (unit.empty()) return at_column(start, "empty repeat text");
    }
    if (i >= text.size() || text[i] != '}') return at_column(start, "unterminated repeat");
    ++i;
    // Appending comes after all the checks, so a faulty repeat adds nothing to `out`. `{3*ab}`
    // appends ababab.
    for (std::size_t k = 0; k < count; ++k) out += unit;
    return {};
}

std::string trailing_blank_error(std::string_view line) {
    if (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        return "trailing blank or tab (write {n} for blanks at the end)";
    return {};
}

}  // namespace

std::string decode_bytes(std::string_view text, std::string& out) {
    std::size_t i = 0;
    // Ends because each helper either advances `i` or returns an error. `a{2}b\n` gives five
    // bytes: a, two blanks, b and LF.
    while (i < text.size()) {
        std::string err = text[i] == '{' ? decode_repeat(text, i, out) : decode_one(text, i, out);
        if (!err.empty()) return err;
    }
    return {};
}

std::string render_bytes(std::string_view bytes) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string r;
    std::size_t i = 0;
    while (i < bytes.size()) {
        char c = bytes[i];
        if (c == ' ') {
            std::size_t run = 1;
            while (i + run < bytes.size() && bytes[i + run] == ' ') ++run;
            // Blanks at either end would be invisible, and parse_script refuses them at the end of
            // a line, so even a single one is written {1}. " a  b" becomes `{1}a{2}b`.
            bool at_edge = i == 0 || i + run == bytes.size();
            if (run == 1 && !at_edge) {
                r += ' ';
            } else {
                // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about
                // the concatenation of temporaries.
                r += '{';
                r += std::to_string(run);
                r += '}';
            }
            i += run;
            continue;
        }
        if (c == '\r') r += "\\r";
        else if (c == '\n') r += "\\n";
        else if (c == '\t') r += "\\t";
        else if (c == '\\' || c == '{' || c == '}') (r += '\\') += c;
        else if (is_plain_byte(c)) r += c;
        else {
            // The cast keeps the table index from going negative where char is signed: 0xE9 splits
            // into 14 and 9 and is written `\xE9`.
            auto u = static_cast<unsigned char>(c);
            r += "\\x";
            r += hex[u >> 4];
            r += hex[u & 15];
        }
        ++i;
    }
    return r;
}

Script parse_script(std::string_view text) {
    Script s;
    int line_no = 0;
    // Reads `line_no` by reference, so the message names the current line. The directives parsed
    // so far are returned too, which makes `error` the thing to check.
    auto fail = [&](std::string_view what) {
        s.error = "line " + std::to_string(line_no) + ": " + std::string(what);
        return s;
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        // The last line may lack its newline. A CR before the newline stays in the line and is
        // refused later as a control byte, unless the line is a comment.
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
        ++line_no;
        if (line.empty() || line.front() == '#') continue;
        if (auto err = trailing_blank_error(line); !err.empty()) return fail(err);
        // Three equals signs at the start claim the line as a directive; data that begins so has
        // to escape one, as in `\x3D==`.
        if (line.starts_with("===")) {
            if (!line.starts_with("=== ") || line.size() == 4 || line[4] == ' ')
                return fail("a directive is \"=== keyword\" with one blank after ===");
            for (char c : line)
                if (!is_plain_byte(c)) return fail("a directive line holds printable characters only");
            Directive d;
            d.line = line_no;
            std::string_view rest = line.substr(4);
            std::size_t blank = rest.find(' ');
            d.keyword = std::string(rest.substr(0, blank));
            // Further blanks belong to the argument, which stays undecoded until decode_argument
            // is called.
            if (blank != std::string_view::npos) d.argument = std::string(rest.substr(blank + 1));
            s.directives.push_back(std::move(d));
            continue;
        }
        if (s.directives.empty()) return fail("data line before the first directive");
        Directive& d = s.directives.back();
        d.has_data_lines = true;
        // Data lines are joined without a separator, so a line break has to be written: `ab\n`
        // followed by `cd` gives ab, LF, cd.
        if (auto err = decode_bytes(line, d.data); !err.empty()) return fail(err);
    }
    return s;
}

Decoded decode_argument(const Directive& d) {
    Decoded r;
    // The column in the message counts from the start of the argument, not of the line.
    if (auto err = decode_bytes(d.argument, r.bytes); !err.empty())
        r.error = "line " + std::to_string(d.line) + ": argument " + err;
    return r;
}

}  // namespace recio::e2e
