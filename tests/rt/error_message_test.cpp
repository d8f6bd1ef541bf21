// The public message lookup gives the text the report of the same number shows.

#include <gtest/gtest.h>

#include <string>

#include "recio/recio.h"
#include "recio/rt/run_time_error.h"

namespace recio {
namespace {

// The line of a report after "- ", without its CR LF.
std::string reported_message(int32_t number, ErrorLabel label) {
  char out[report_capacity];
  const std::string report(out, static_cast<size_t>(format_report(out, number, label, "CON", {})));
  const size_t start = report.find("\r\n- ") + 4;
  return report.substr(start, report.size() - 2 - start);
}

TEST(ErrorMessage, is_the_line_the_report_shows) {
  for (int32_t number : {6100, 6314, 6416, 6501, 6989}) {
    EXPECT_EQ(error_message(number), reported_message(number, ErrorLabel::read)) << number;
  }
}

TEST(ErrorMessage, end_of_file_code_no_error_and_unknown_numbers) {
  EXPECT_EQ(error_message(-1), error_message(6501));
  EXPECT_FALSE(error_message(-1).empty());
  EXPECT_EQ(error_message(-2), "end of record");
  EXPECT_TRUE(error_message(0).empty());
  EXPECT_EQ(error_message(1234), "run-time error");
}

}  // namespace
}  // namespace recio
