/*
 * Turns a hand-built case and run into case text with recorded_case, reads it back with
 * parse_case_file and compares the result with the inputs. The same awkward bytes serve as
 * standard input, standard output and file contents, so each place must escape them. A failed
 * parse prints the recorded text.
 */
#include "case_recording.hpp"

#include <gtest/gtest.h>

namespace recio::e2e {
namespace {

// A recorded case read back gives the bytes it was recorded from, whatever they hold.
TEST(RecordedCase, reads_back_as_the_bytes_of_the_run) {
    const std::string tricky[] = {
        "# not a comment\r\n=== not a directive\r\n",
        "  blanks at both ends  \r\n",
        "no line end at the end",
        "\\{}\t\x01\x7f\xff",
        "\n\n",
    };
    for (const std::string& bytes : tricky) {
        Case c;
        c.name = "tricky";
        c.program = "old";
        c.args = {" an argument "};
        c.stdin_bytes = bytes;
        // Each file meets another fate in the run: kept.dat is unchanged, changed.dat differs,
        // removed.dat is missing and new.dat appears. Only the last three may show up in
        // files_after, removed.dat without content.
        c.files_before = {{"kept.dat", "same"}, {"changed.dat", "before"}, {"removed.dat", "x"}};
        c.closed_streams = {2};  // so nothing reached standard error
        RunResult run{bytes, "", 3, {{"changed.dat", bytes}, {"kept.dat", "same"}, {"new.dat", bytes}}};

        CaseFile f = parse_case_file(recorded_case(c, run));
        ASSERT_EQ(f.error, "") << recorded_case(c, run);
        ASSERT_EQ(f.cases.size(), 1u);
        const Case& r = f.cases[0];
        EXPECT_EQ(r.args, c.args);
        EXPECT_EQ(r.stdin_bytes, bytes);
        EXPECT_EQ(r.expected_stdout, bytes);
        EXPECT_EQ(r.expected_stderr, "");
        EXPECT_EQ(r.expected_status, 3);
        EXPECT_EQ(r.closed_streams, c.closed_streams);
        ASSERT_EQ(r.files_after.size(), 3u);  // the kept file is not recorded again
        EXPECT_EQ(r.files_after[0].name, "changed.dat");
        EXPECT_EQ(r.files_after[0].content, bytes);
        EXPECT_EQ(r.files_after[1].name, "new.dat");
        EXPECT_EQ(r.files_after[2].name, "removed.dat");
        EXPECT_FALSE(r.files_after[2].content.has_value());
    }
}

}  // namespace
}  // namespace recio::e2e
