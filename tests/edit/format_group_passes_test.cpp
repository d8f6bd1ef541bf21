// Repeated groups that take no item, through the statement calls: the bytes they leave in a
// file, also on a file whose first character is a control character, and input under them.

#include <gtest/gtest.h>

#include <string>

#include "../io/file_statements.h"
#include "../io/temporary_directory.h"
#include "recio/recio.h"

namespace recio {
namespace {

using testing::contents_of;

constexpr int32_t unit = 30;

class GroupPasses : public testing::InTemporaryDirectory {
 protected:
  // The bytes of a file written by one statement under the format, with the given integers.
  static std::string file_written_by(const char* format, std::initializer_list<int32_t> items,
                                     const char* carriagecontrol = nullptr) {
    testing::Specifiers open;
    open.file = "out.txt";
    open.carriagecontrol = carriagecontrol;
    EXPECT_EQ(testing::open_with(unit, open), 0);
    EXPECT_EQ(begin_write(unit, format, -1, nullptr, 0, write_error_return), 0);
    for (int32_t item : items) put_integer(item);
    EXPECT_EQ(end_statement(), 0) << format;
    close_all_units();
    return contents_of("out.txt");
  }
};

// The blanks owed at the end of one pass go before the next pass's first write, an empty
// literal included, exactly as in the passes written out one after another.
TEST_F(GroupPasses, a_repeated_group_writes_the_blanks_its_unrolled_form_writes) {
  EXPECT_EQ(file_written_by("('',1X,'',1X)", {}), " \r\n");
  EXPECT_EQ(file_written_by("(2('',1X))", {}), " \r\n");
  EXPECT_EQ(file_written_by("(I2,2(0H,1X))", {1}), " 1 \r\n");
}

TEST_F(GroupPasses, billions_of_passes_that_change_nothing_end_at_once) {
  EXPECT_EQ(file_written_by("(2147483647('ab',TL2))", {}), "ab\r\n");
  EXPECT_EQ(file_written_by("(2147483647(2147483647(T2,'a',T1)))", {}), " a\r\n");
  EXPECT_EQ(file_written_by("(I1,2147483647(2147483647(T2,'a',T1)),I1)", {7, 8}), "8a\r\n");
}

// The statement's first character written is the control character, so the pass that writes
// it leaves the next one something to write.
TEST_F(GroupPasses, the_pass_that_gives_up_the_control_character_is_not_the_last) {
  EXPECT_EQ(file_written_by("(2(1X,''))", {}, "CLASSIC"), " \r\n");
  EXPECT_EQ(file_written_by("(1('ab',TL2))", {}, "CLASSIC"), "b\r\n");
  EXPECT_EQ(file_written_by("(2('ab',TL2))", {}, "CLASSIC"), "ab\r\n");
  EXPECT_EQ(file_written_by("(2147483647('ab',TL2))", {}, "CLASSIC"), "ab\r\n");
}

struct ReadCase {
  const char* format;
  const char* record;
  int32_t status;
  int32_t value;
};

// Input under such groups returns at once too, with the positions and modes the passes leave.
TEST_F(GroupPasses, input_under_billions_of_passes_returns_at_once) {
  const ReadCase cases[] = {
      {"(2147483647(2147483647(T2,T1)),I2)", " 5", 0, 5},
      {"(2147483647(2147483647(1X,TL1)),I2)", " 5", 0, 5},
      {"(2147483647(2147483647(TR1)),TL2147483647,I2)", " 5", 0, 5},
      {"(BZ,2147483647(BN,1X,TL1),I3)", " 5 ", 0, 5},
      {"(BN,2147483647(BZ,T1),I3)", " 5 ", 0, 50},
      {"(2147483647('ab',TL2),I2)", " 5", 6509, -1},
  };
  for (const ReadCase& c : cases) {
    const std::string record = c.record;
    int32_t value = -1;
    int32_t status = begin_read_internal(record.data(), static_cast<int32_t>(record.size()), 1, c.format, -1,
                                         read_error_return);
    if (status == 0) status = get_integer(&value);
    const int32_t end = end_statement();
    EXPECT_EQ(status != 0 ? status : end, c.status) << c.format;
    EXPECT_EQ(value, c.value) << c.format;
  }
}

}  // namespace
}  // namespace recio
