#include "notation.hpp"

#include <gtest/gtest.h>

#include <string>

namespace recio::e2e {
namespace {

struct DecodeRow {
    const char* text;
    std::string bytes;
};

// Every escape, the blank repeat and the character repeat, as the bytes they denote.
TEST(DecodeBytes, escapes_and_repeats_give_their_bytes) {
    const DecodeRow rows[] = {
        {"abc", "abc"},
        {"a b", "a b"},
        {"\\r\\n", "\r\n"},
        {"\\t\\\\\\{\\}\\#", "\t\\{}#"},
        {"\\x00\\x1A\\xff", std::string("\x00\x1a\xff", 3)},
        {"{8}1.000000\\r\\n", "        1.000000\r\n"},
        {"{1}", " "},
        {"{3*=}", "==="},
        {"{2*\\r\\n}", "\r\n\r\n"},
        {"{2*ab}c", "ababc"},
        {"", ""},
    };
    for (const DecodeRow& r : rows) {
        std::string out;
        EXPECT_EQ(decode_bytes(r.text, out), "") << r.text;
        EXPECT_EQ(out, r.bytes) << r.text;
    }
}

// A slip in the notation is an error, never a byte of some other meaning.
TEST(DecodeBytes, malformed_notation_is_an_error) {
    const char* rows[] = {
        "\\q",      "\\",       "\\x4",    "\\xg0",  "{",      "{}",      "{0}",  "{08}",  "{3",
        "{3*}",     "{3*ab",    "{2*{1}}", "{x}",    "}",      "a\tb",    "\xc3\xa9", "{1000001}",
        "{-1}",
    };
    for (const char* r : rows) {
        std::string out;
        EXPECT_NE(decode_bytes(r, out), "") << r;
    }
}

TEST(DecodeBytes, error_names_the_column) {
    std::string out;
    EXPECT_EQ(decode_bytes("ab\\q", out).substr(0, 9), "column 3:");
}

// What a report shows must decode back to the same bytes and show no bare blank at either end.
TEST(RenderBytes, shows_control_bytes_and_blank_runs_visibly) {
    EXPECT_EQ(render_bytes("  42\r\n"), "{2}42\\r\\n");
    EXPECT_EQ(render_bytes(" x y "), "{1}x y{1}");
    EXPECT_EQ(render_bytes(std::string("\x0c\x00{\\", 4)), "\\x0C\\x00\\{\\\\");
    const std::string all_bytes = [] {
        std::string s;
        for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
        return s + "   end ";
    }();
    std::string back;
    ASSERT_EQ(decode_bytes(render_bytes(all_bytes), back), "");
    EXPECT_EQ(back, all_bytes);
}

TEST(ParseScript, real_line_ends_do_not_count_and_comments_are_skipped) {
    Script s = parse_script("# comment\n=== stdout\nab\n\n# inside\ncd\\r\\n\n=== status 1\n");
    ASSERT_EQ(s.error, "");
    ASSERT_EQ(s.directives.size(), 2u);
    EXPECT_EQ(s.directives[0].keyword, "stdout");
    EXPECT_EQ(s.directives[0].data, "abcd\r\n");
    EXPECT_TRUE(s.directives[0].has_data_lines);
    EXPECT_EQ(s.directives[1].keyword, "status");
    EXPECT_EQ(s.directives[1].argument, "1");
    EXPECT_EQ(s.directives[1].line, 7);
}

TEST(ParseScript, malformed_lines_are_errors_with_their_line) {
    const char* rows[] = {
        "orphan data\n",           // data before any directive
        "=== stdout\nab \n",       // a trailing blank would be invisible
        "=== stdout\r\nab\n",      // a case file written with CR LF line ends
        "=== stdout\n\tab\n",      // a literal tab
        "===stdout\n",             // no blank after ===
        "===  stdout\n",           // two blanks
        "=== \n",                  // no keyword
        "=== stdout\n{2\n",        // a repeat cannot span lines
    };
    for (const char* r : rows) EXPECT_EQ(parse_script(r).error.substr(0, 5), "line ") << r;
}

}  // namespace
}  // namespace recio::e2e
