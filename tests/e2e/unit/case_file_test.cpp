#include "case_file.hpp"

#include <gtest/gtest.h>

namespace recio::e2e {
namespace {

TEST(ParseCaseFile, reads_every_directive_of_two_cases) {
    CaseFile f = parse_case_file(
        "=== case first\n"
        "=== program seriesstat\n"
        "=== arg a{1}b\n"
        "=== arg x\n"
        "=== stdin\n"
        "1,2\\r\\n\n"
        "=== file mase.dat\n"
        "{2}1.0\\r\\n\n"
        "=== stdout\n"
        "{8}1.000000\\r\\n\n"
        "=== status 1\n"
        "=== file-after sila.dat\n"
        "0.50000\\r\\n\n"
        "=== absent-after tmp.dat\n"
        "=== timeout 3\n"
        "=== closed 2\n"
        "=== file-size-limit 200\n"
        "=== case second\n"
        "=== program trimat\n");
    ASSERT_EQ(f.error, "");
    ASSERT_EQ(f.cases.size(), 2u);
    const Case& c = f.cases[0];
    EXPECT_EQ(c.name, "first");
    EXPECT_EQ(c.program, "seriesstat");
    EXPECT_EQ(c.args, (std::vector<std::string>{"a b", "x"}));
    EXPECT_EQ(c.stdin_bytes, "1,2\r\n");
    ASSERT_EQ(c.files_before.size(), 1u);
    EXPECT_EQ(c.files_before[0].name, "mase.dat");
    EXPECT_EQ(c.files_before[0].content, "  1.0\r\n");
    EXPECT_EQ(c.expected_stdout, "        1.000000\r\n");
    EXPECT_EQ(c.expected_stderr, "");
    EXPECT_EQ(c.expected_status, 1);
    ASSERT_EQ(c.files_after.size(), 2u);
    EXPECT_EQ(c.files_after[0].content, "0.50000\r\n");
    EXPECT_FALSE(c.files_after[1].content.has_value());
    EXPECT_EQ(c.timeout_seconds, 3);
    EXPECT_EQ(c.closed_streams, (std::vector<int>{2}));
    EXPECT_EQ(c.file_size_limit, 200);
    // Unnamed parts of a case expect nothing: empty output, status 0.
    EXPECT_EQ(f.cases[1].expected_stdout, "");
    EXPECT_EQ(f.cases[1].expected_status, 0);
    EXPECT_EQ(f.cases[1].timeout_seconds, default_timeout_seconds);
    EXPECT_TRUE(f.cases[1].closed_streams.empty());
    EXPECT_FALSE(f.cases[1].file_size_limit.has_value());
}

TEST(ParseCaseFile, rejects_what_it_cannot_read_exactly) {
    const char* rows[] = {
        "=== case a\n=== program p\n=== stdot\n",                  // unknown directive
        "=== program p\n",                                          // before the first case
        "=== case a\n",                                             // no program
        "=== case a\n=== program p\n=== status\n",                  // status needs a number
        "=== case a\n=== program p\n=== status x1\n",
        "=== case a\n=== program p\n=== status 0\n5\n",             // data under a one-line directive
        "=== case a\n=== program p\n=== stdout x\n",                // stdout takes its bytes as data lines
        "=== case a\n=== program p\n=== stdout\n=== stdout\n",      // given twice
        "=== case a\n=== program p\n=== file ../x\n",               // not a plain file name
        "=== case a\n=== program p\n=== file x\n=== file x\n",      // the same file twice
        "=== case a\n=== program p\n=== arg \\z\n",                 // malformed argument
        "=== case a\n=== program p\n=== timeout 0\n",
        "=== case a\n=== program p\n=== case a\n=== program p\n",  // two cases of one name
        "=== case a\n=== program p\n=== closed 3\n",                // not a standard stream
        "=== case a\n=== program p\n=== closed 1\n=== stdout\nx\n",  // bytes of a closed stream
        "# only a comment\n",
    };
    for (const char* r : rows) EXPECT_NE(parse_case_file(r).error, "") << r;
}

}  // namespace
}  // namespace recio::e2e
