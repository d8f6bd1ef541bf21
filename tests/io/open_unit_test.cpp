// Connecting units with OPEN and on first use: keyword checks, STATUS, file names, devices,
// reconnection, the ACTION fallback, scratch and append files, and asking for a name.

#include <gtest/gtest.h>

#include "address_space_limit.h"
#include "file_statements.h"
#include "temporary_directory.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "recio/io/unit_table.h"
#include "recio/platform/system_calls.h"
#include "recio/recio.h"
#include "recio/rt/command_line.h"

namespace recio {
namespace {

namespace fs = std::filesystem;
using testing::address_space_limit_works;
using testing::contents_of;
using testing::connected;
using testing::limit_address_space_to;
using testing::make_file;
using testing::open_with;
using testing::read_integer;
using testing::Specifiers;
using testing::text;
using testing::write_text;

// FILE= alone, with error return.
int32_t open_named(int32_t unit, const std::string& name) {
  // A default-constructed OpenText stands for a specifier that is absent. The name travels as
  // pointer and length, so blanks and even a zero byte inside it reach the library unchanged. The
  // last argument, 1, makes a failure come back as a number instead of ending the program.
  const OpenText none;
  return open_unit(unit, OpenText{name.data(), static_cast<int32_t>(name.size())}, none, none, none, nullptr,
                   none, none, none, none, none, nullptr, none, nullptr, none, none, none, 1);
}

// The console behind the seam: standard input from a text, standard output captured; files
// go to the operating system.
struct Console {
  // The replaced calls are lambdas without captures, so what they share has to live in static
  // members.
  static inline std::string input;
  // Bytes of the input already handed out. It never passes the input's size, so the subtraction in
  // the read call cannot wrap around.
  static inline size_t taken = 0;
  static inline std::string output;

  // A test may call this again to supply other typed text; position and captured output start over
  // with it.
  static void install(const std::string& typed) {
    input = typed;
    taken = 0;
    output.clear();
    platform::SystemCalls& calls = platform::system_calls();
    calls.read = [](int descriptor, void* buffer, size_t size) -> ssize_t {
      if (descriptor != 0) return ::read(descriptor, buffer, size);
      // A request larger than the rest gets all of it in one piece, several lines together if they
      // are there. Once the text is used up this is 0, which a reader takes as the end of input.
      size_t n = std::min(size, input.size() - taken);
      input.copy(static_cast<char*>(buffer), n, taken);
      taken += n;
      return static_cast<ssize_t>(n);
    };
    // Only descriptor 1 is captured. Standard error still goes to the system, which is where
    // EXPECT_EXIT looks for the text of a report.
    calls.write = [](int descriptor, const void* bytes, size_t size) -> ssize_t {
      if (descriptor != 1) return ::write(descriptor, bytes, size);
      output.append(static_cast<const char*>(bytes), size);
      return static_cast<ssize_t>(size);
    };
    // No descriptor counts as a terminal, so console input behaves as redirected input.
    calls.is_terminal = [](int) { return 0; };
    // Comes last, so that the units are set up with the replaced calls already in place.
    set_up_units();
  }
};

// Each test runs in a fresh directory of its own, with a fresh unit table and console.
class OpenUnit : public testing::InTemporaryDirectory {
 protected:
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    // An empty command line offers no arguments as file names, so a unit without a name has to ask
    // for one on the console.
    keep_command_line(0, nullptr);
    Console::install("");
  }
};

TEST_F(OpenUnit, missing_file_is_created_empty_and_reading_it_meets_end_of_file) {
  // The 8 is the length of the name. This short form has no error return: a failure is reported
  // and the program exits with code 1.
  ASSERT_EQ(open_unit(10, "mase.dat", 8), 0);
  EXPECT_TRUE(fs::exists("mase.dat"));
  EXPECT_EQ(fs::file_size("mase.dat"), 0u);
  int32_t value = 7;
  EXPECT_EQ(read_integer(10, value), -1);
}

TEST_F(OpenUnit, end_of_a_created_file_is_reported_naming_the_file) {
  // The block runs in a child process, so the exit and the unit it connects do not touch the test
  // itself. The expected text is a regular expression searched for in standard error, hence the
  // escaped parentheses and dot. The text after the dash is left open.
  EXPECT_EXIT(
      {
        open_unit(10, "mase.dat", 8);
        float value;
        begin_read(10, nullptr, 0, nullptr, 0, nullptr, 0);
        get_real(&value);
        end_statement();
      },
      ::testing::ExitedWithCode(1), "\r\nrun-time error F6501: READ\\(mase\\.dat\\)\r\n- ");
}

TEST_F(OpenUnit, bad_specifier_values_are_refused_with_their_numbers) {
  // Numeric specifiers are passed by address, with null for an absent one. That is why RECL= of
  // zero (6315) can be told from a missing RECL= on direct access (6311).
  const int32_t zero = 0;
  const int32_t one = 1;
  struct Case {
    Specifiers specifiers;
    int32_t number;
  };
  // Most rows hold one fault. The last two hold two each, and the number shows which check ran
  // first: POSITION gives 6793 although ACCESS alone would give 6306, and STATUS gives 6304
  // although SHARE alone would give 6309.
  const Case cases[] = {
      {{.file = "a.dat", .status = "OLDER"}, 6304},
      {{.file = "a.dat", .access = "RANDOM"}, 6306},
      {{.file = "a.dat", .form = "PRINTED"}, 6308},
      {{.file = "a.dat", .blank = "ONE"}, 6307},
      {{.file = "a.dat", .position = "END"}, 6793},
      {{.file = "a.dat", .action = "READX"}, 6794},
      {{.file = "a.dat", .delim = "COMMA"}, 6796},
      {{.file = "a.dat", .pad = "MAYBE"}, 6798},
      {{.file = "a.dat", .carriagecontrol = "PRINTER"}, 6799},
      {{.file = "a.dat", .mode = "APPEND"}, 6305},
      {{.file = "a.dat", .share = "DENYALL"}, 6309},
      // A keyword is matched whole, with trailing blanks only.
      {{.file = "a.dat", .status = " OLD"}, 6304},
      {{.file = "a.dat", .status = "OL"}, 6304},
      {{.file = "a.dat", .form = "UNFORMATTED", .delim = "NONE"}, 6795},
      {{.file = "a.dat", .form = "UNFORMATTED", .pad = "YES"}, 6797},
      {{.file = "a.dat", .access = "DIRECT"}, 6311},
      {{.file = "a.dat", .recl = &zero}, 6315},
      {{.file = "a.dat", .iofocus = &one}, 6211},
      {{.file = "a.dat", .title = "window"}, 6213},
      {{.file = "a.dat", .status = "SCRATCH"}, 6301},
      // The checks go in a fixed order: POSITION before ACCESS, STATUS before SHARE.
      {{.file = "a.dat", .access = "RANDOM", .position = "END"}, 6793},
      {{.file = "a.dat", .status = "OLDER", .share = "DENYALL"}, 6304},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(open_with(10, c.specifiers), c.number) << c.number;
    // A refusal must leave the unit unconnected; this also lets every row use unit 10 again.
    EXPECT_EQ(connected(10), nullptr) << c.number;
  }
  // The rows share one file name, so a single look at the end shows that none of the refused
  // statements created the file.
  EXPECT_FALSE(fs::exists("a.dat"));
}

TEST_F(OpenUnit, keyword_values_ignore_letter_case_and_trailing_blanks) {
  // STATUS is NEW here, which works because the test's directory starts without the file.
  ASSERT_EQ(open_with(10, {.file = "a.dat", .status = "new  ", .blank = "Zero", .delim = "quote",
                           .pad = "no", .carriagecontrol = "classic"}),
            0);
  const Unit& unit = *connected(10);
  EXPECT_EQ(unit.blank, BlankMode::zero);
  EXPECT_EQ(unit.delimiter, DelimiterMode::quote);
  EXPECT_EQ(unit.pad, PadMode::no);
  EXPECT_EQ(unit.carriage_control, CarriageControl::first_character);
}

TEST_F(OpenUnit, defaults_of_a_file_named_and_nothing_else) {
  ASSERT_EQ(open_named(10, "mase.dat"), 0);
  const Unit& unit = *connected(10);
  EXPECT_EQ(unit.kind, UnitKind::sequential_formatted);
  EXPECT_EQ(unit.record_length, 1024);
  EXPECT_EQ(unit.buffer_size, 1024);
  EXPECT_EQ(unit.blank, BlankMode::null);
  EXPECT_EQ(unit.delimiter, DelimiterMode::none);
  EXPECT_EQ(unit.pad, PadMode::yes);
  EXPECT_EQ(unit.carriage_control, CarriageControl::list);
  EXPECT_EQ(unit.share, ShareMode::denynone);
  EXPECT_EQ(unit.action, Action::readwrite);
}

TEST_F(OpenUnit, record_length_and_block_size) {
  const int32_t recl = 80;
  // Block sizes become multiples of 512, rounded up: 100 gives a buffer of 512 bytes and 513 gives
  // one of 1024.
  const int32_t block_100 = 100, block_513 = 513;
  ASSERT_EQ(open_with(10, {.file = "d.dat", .access = "DIRECT", .form = "FORMATTED", .recl = &recl}), 0);
  EXPECT_EQ(connected(10)->kind, UnitKind::direct_formatted);
  EXPECT_EQ(connected(10)->record_length, 82);  // each record carries its CR LF
  ASSERT_EQ(open_with(11, {.file = "u.dat", .form = "UNFORMATTED", .blocksize = &block_100}), 0);
  EXPECT_EQ(connected(11)->record_length, 65536);
  EXPECT_EQ(connected(11)->buffer_size, 512);
  ASSERT_EQ(open_with(12, {.file = "b.dat", .form = "BINARY", .blocksize = &block_513}), 0);
  EXPECT_EQ(connected(12)->kind, UnitKind::sequential_binary);
  EXPECT_EQ(connected(12)->buffer_size, 1024);
}

// The two reports differ in their label. A bad STATUS is reported without any file name, although
// one was given; a bad RECL carries OPEN with the name, stripped of its blanks.
TEST_F(OpenUnit, generic_and_open_labels_in_reports) {
  EXPECT_EXIT(open_with(10, {.file = "a.dat", .status = "OLDER", .flags = 0}), ::testing::ExitedWithCode(1),
              "\r\nrun-time error F6304\r\n- ");
  const int32_t zero = 0;
  EXPECT_EXIT(open_with(10, {.file = " a.dat ", .recl = &zero, .flags = 0}), ::testing::ExitedWithCode(1),
              "\r\nrun-time error F6315: OPEN\\(a\\.dat\\)\r\n- ");
}

TEST_F(OpenUnit, unit_number_out_of_range_connects_nothing_and_is_not_reported) {
  EXPECT_EQ(open_named(32768, "a.dat"), 6314);
  EXPECT_EQ(open_named(-32768, "a.dat"), 6314);
  // Has to be checked before the next statement, which succeeds and creates the file. The lowest
  // number accepted is -32767, one above the 16-bit minimum.
  EXPECT_FALSE(fs::exists("a.dat"));
  EXPECT_EQ(open_named(-32767, "a.dat"), 0);
}

TEST_F(OpenUnit, status_decides_whether_the_file_must_exist) {
  make_file("there.dat", "1\r\n");
  EXPECT_EQ(open_with(10, {.file = "missing.dat", .status = "OLD"}), 6416);
  EXPECT_FALSE(fs::exists("missing.dat"));
  // Unit 10 serves three statements in a row because the two refused ones leave it free. The
  // refused NEW must also leave the existing contents alone.
  EXPECT_EQ(open_with(10, {.file = "there.dat", .status = "NEW"}), 6415);
  EXPECT_EQ(contents_of("there.dat"), "1\r\n");
  EXPECT_EQ(open_with(10, {.file = "fresh.dat", .status = "NEW"}), 0);
  EXPECT_TRUE(fs::exists("fresh.dat"));
  // Unit 11 is used because unit 10 now holds fresh.dat. The old line is gone after REPLACE, so
  // the file is empty.
  EXPECT_EQ(open_with(11, {.file = "there.dat", .status = "REPLACE"}), 0);
  EXPECT_EQ(contents_of("there.dat"), "");
  // REPLACE deletes only an ordinary file: a pipe (or a device) under the name stays.
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  // Since the pipe is not deleted, its name is still taken, and the result is the same 6415 that
  // NEW gives for an existing file.
  EXPECT_EQ(open_with(12, {.file = "pipe", .status = "REPLACE"}), 6415);
  EXPECT_TRUE(fs::is_fifo("pipe"));
}

TEST_F(OpenUnit, status_old_missing_file_report_names_the_file) {
  EXPECT_EXIT(open_with(10, {.file = "missing.dat", .status = "OLD", .flags = 0}), ::testing::ExitedWithCode(1),
              "\r\nrun-time error F6416: OPEN\\(missing\\.dat\\)\r\n- file not found\r\n");
}

TEST_F(OpenUnit, name_is_the_path_as_given_without_blanks_around_it) {
  ASSERT_EQ(open_named(10, "   data.txt  "), 0);
  EXPECT_EQ(connected(10)->name, "data.txt");
  EXPECT_TRUE(fs::exists("data.txt"));
  // Nothing in a name is expanded.
  ASSERT_EQ(open_named(11, "$HOME*~"), 0);
  EXPECT_TRUE(fs::exists("$HOME*~"));
  // The explicit length keeps the zero byte inside the string. Built from the literal alone, the
  // string would end after the first letter and name an ordinary file.
  EXPECT_EQ(open_named(12, std::string("a\0b", 3)), 6412);
  EXPECT_EQ(open_named(12, "no/such/dir/x"), 6416);
  fs::create_directory("sub");
  EXPECT_EQ(open_named(12, "sub"), 6412);
}

TEST_F(OpenUnit, file_connected_to_another_unit_is_refused) {
  ASSERT_EQ(open_named(10, "data.txt"), 0);
  // The leading blank is dropped before the comparison, so this is the same name. The next case
  // differs as text and is still refused, so comparing names alone would not be enough.
  EXPECT_EQ(open_named(11, " data.txt"), 6413);
  EXPECT_EQ(open_named(11, "./data.txt"), 6413);  // the same file under another name
  EXPECT_EQ(connected(11), nullptr);
  EXPECT_EXIT(open_unit(11, "./data.txt", 10), ::testing::ExitedWithCode(1),
              "\r\nrun-time error F6413: OPEN\\(\\./data\\.txt\\)\r\n");
}

TEST_F(OpenUnit, same_unit_on_its_own_file_again_updates_only_the_editing_modes) {
  ASSERT_EQ(open_named(10, "data.txt"), 0);
  // Kept to show that a second OPEN on the same file leaves the unit on its descriptor while the
  // modes change.
  const int descriptor = connected(10)->descriptor;
  ASSERT_EQ(open_with(10, {.file = "data.txt", .blank = "ZERO", .delim = "APOSTROPHE", .pad = "NO",
                           .carriagecontrol = "CLASSIC"}),
            0);
  const Unit& unit = *connected(10);
  EXPECT_EQ(unit.descriptor, descriptor);
  EXPECT_EQ(unit.blank, BlankMode::zero);
  EXPECT_EQ(unit.delimiter, DelimiterMode::apostrophe);
  EXPECT_EQ(unit.pad, PadMode::no);
  EXPECT_EQ(unit.carriage_control, CarriageControl::first_character);
  // Without FILE= the unit's own file is meant.
  ASSERT_EQ(open_with(10, {.blank = "NULL"}), 0);
  EXPECT_EQ(connected(10)->blank, BlankMode::null);
  EXPECT_EQ(connected(10)->descriptor, descriptor);
  // The form is not among the modes that can change on a connected unit, so a different FORM is
  // refused with 6209.
  EXPECT_EQ(open_with(10, {.file = "data.txt", .form = "BINARY"}), 6209);
}

TEST_F(OpenUnit, unit_connected_to_another_file_closes_the_old_one_first) {
  ASSERT_EQ(open_named(10, "first.txt"), 0);
  ASSERT_EQ(write_text(10, "kept"), 0);
  ASSERT_EQ(open_named(10, "second.txt"), 0);
  // The contents are looked at without closing anything explicitly, so the second OPEN itself must
  // have written out the pending record and its line end. In a file the record begins with a
  // blank.
  EXPECT_EQ(contents_of("first.txt"), " kept\r\n");
  EXPECT_EQ(connected(10)->name, "second.txt");
  // The first file is free for another unit now.
  EXPECT_EQ(open_named(11, "first.txt"), 0);
}

TEST_F(OpenUnit, device_names) {
  struct Case {
    const char* name;
    const char* unit_name;  // null: refused
    bool console_alias;
  };
  // A device name counts in any letter case, and for some devices an extension does not matter:
  // Con.txt is still the console. Only the last part of a path is compared, so x inside dir.con is
  // a file. The printer, the serial port and the bare name line are known as devices but refused.
  const Case cases[] = {
      {"con", "CON", true},     {"USER", "CON", true},   {"Con.txt", "CON", true},
      {"err", "ERR", false},    {"nul.dat", "NUL", false},
      // With an extension, names beginning with E, L or U are files.
      {"err.log", "err.log", false}, {"user.dat", "user.dat", false}, {"line.txt", "line.txt", false},
      {"conx", "conx", false},  {"dir.con/x", "dir.con/x", false},
      {"lpt1.txt", "lpt1.txt", false},
      {"prn", nullptr, false},  {"com2.txt", nullptr, false}, {"line", nullptr, false},
  };
  // Without this directory the row dir.con/x would fail with 6416 for a missing directory and say
  // nothing about device names.
  fs::create_directory("dir.con");
  int32_t number = 10;
  for (const Case& c : cases) {
    // Every row gets a unit number of its own, starting at 11, so no row meets a unit that an
    // earlier one used.
    ++number;
    int32_t status = open_named(number, c.name);
    if (c.unit_name == nullptr) {
      EXPECT_EQ(status, 6416) << c.name;
      continue;
    }
    ASSERT_EQ(status, 0) << c.name;
    EXPECT_EQ(connected(number)->name, c.unit_name) << c.name;
    EXPECT_EQ(connected(number)->console_alias, c.console_alias) << c.name;
    close_all_units();
  }
}

TEST_F(OpenUnit, unit_connected_to_con_writes_to_the_console) {
  ASSERT_EQ(open_named(10, " CoN "), 0);
  ASSERT_EQ(write_text(10, "na konzoli"), 0);
  ASSERT_EQ(write_text(10, "dalje"), 0);
  // The line end of the last record is held back until something follows it or the unit is closed,
  // so only the first record shows its CR LF. Unlike in a file, no blank comes before the text.
  EXPECT_EQ(Console::output, "na konzoli\r\ndalje");
  // The missing RECL is found before the console is considered, hence 6311. Only with a record
  // length given does the statement get as far as 6202, the refusal of direct access on the
  // console.
  EXPECT_EQ(open_with(10, {.file = "con", .access = "DIRECT", .recl = nullptr}), 6311);
  const int32_t recl = 10;
  EXPECT_EQ(open_with(11, {.file = "con", .access = "DIRECT", .recl = &recl}), 6202);
}

// The null device is exempt from the rule that a file belongs to one unit only, which would give
// 6413. It swallows output and gives end of file on the first read.
TEST_F(OpenUnit, null_device_serves_any_number_of_units) {
  ASSERT_EQ(open_named(10, "NUL"), 0);
  ASSERT_EQ(open_named(11, "nul"), 0);
  ASSERT_EQ(open_named(12, "/dev/null"), 0);
  EXPECT_EQ(connected(10)->kind, UnitKind::console);
  EXPECT_EQ(write_text(10, "nowhere"), 0);
  int32_t value = 0;
  EXPECT_EQ(read_integer(11, value), -1);
}

// A file whose permission bits allow reading only. Root passes any permission bits, so for
// root the seam refuses write access to such a file as the system does for everyone else.
class ReadOnlyFile : public OpenUnit {
 protected:
  // The file is written first, while that is still allowed; the permissions and the replaced open
  // call come after it.
  void SetUp() override {
    OpenUnit::SetUp();
    make_file("ro.dat", "42\r\n");
    fs::permissions("ro.dat", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    if (geteuid() == 0) {
      // Refuses any mode other than read-only for an existing file without a single write bit
      // (mask 0222), and sets errno as the system would. A missing file fails the stat and goes on
      // to the real open, so files can still be created.
      platform::system_calls().open = [](const char* path, int flags, mode_t mode) -> int {
        struct stat status {};
        if ((flags & O_ACCMODE) != O_RDONLY && ::stat(path, &status) == 0 && (status.st_mode & 0222) == 0) {
          errno = EACCES;
          return -1;
        }
        return ::open(path, flags, mode);
      };
    }
  }
};

TEST_F(ReadOnlyFile, connected_for_reading_when_action_is_absent) {
  ASSERT_EQ(open_named(10, "ro.dat"), 0);
  // The try for reading and writing is refused, and the next one, for reading only, succeeds.
  EXPECT_EQ(connected(10)->action, Action::read);
  int32_t value = 0;
  EXPECT_EQ(read_integer(10, value), 0);
  EXPECT_EQ(value, 42);
}

TEST_F(ReadOnlyFile, refused_for_reading_and_writing) {
  // An ACTION or MODE that is written out is binding: there is no second try with fewer rights,
  // and the refusal comes back as 6414.
  EXPECT_EQ(open_with(10, {.file = "ro.dat", .action = "READWRITE"}), 6414);
  EXPECT_EQ(open_with(10, {.file = "ro.dat", .mode = "WRITE"}), 6414);
  EXPECT_EXIT(open_with(10, {.file = "ro.dat", .action = "READWRITE", .flags = 0}), ::testing::ExitedWithCode(1),
              "\r\nrun-time error F6414: OPEN\\(ro\\.dat\\)\r\n");
}

TEST_F(OpenUnit, fallback_ends_with_write_only_and_only_the_last_failure_counts) {
  make_file("wo.dat", "");
  // Reading is refused: the first two tries fail, writing only succeeds.
  platform::system_calls().open = [](const char* path, int flags, mode_t mode) -> int {
    // Masking with O_ACCMODE leaves just the access mode, so creation flags do not disturb the
    // comparison. Other files open as usual.
    if ((flags & O_ACCMODE) != O_WRONLY && std::string_view(path) == "wo.dat") {
      errno = EACCES;
      return -1;
    }
    return ::open(path, flags, mode);
  };
  ASSERT_EQ(open_named(10, "wo.dat"), 0);
  EXPECT_EQ(connected(10)->action, Action::write);
  // Every try failing: the write-only try's cause is the one reported.
  platform::system_calls().open = [](const char*, int flags, mode_t) -> int {
    // The causes differ on purpose. A refused permission would give 6414, so 6417 can only come
    // from the write-only try, the last of the three.
    errno = (flags & O_ACCMODE) == O_WRONLY ? EMFILE : EACCES;
    return -1;
  };
  EXPECT_EQ(open_named(11, "other.dat"), 6417);
}

TEST_F(OpenUnit, scratch_file_gets_a_made_up_name_and_is_deleted_at_the_end) {
  // With neither FILE= nor STATUS= the unit gets a scratch file, just as with STATUS='SCRATCH'
  // below.
  ASSERT_EQ(open_with(30, {}), 0);
  const std::string name = connected(30)->name;
  // Two letters ZZ and six more characters, each a capital letter or a digit.
  ASSERT_EQ(name.size(), 8u);
  EXPECT_EQ(name.substr(0, 2), "ZZ");
  for (char c : name.substr(2)) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << name;
  EXPECT_TRUE(fs::exists(name));
  ASSERT_EQ(write_text(30, "temporary"), 0);
  ASSERT_EQ(open_with(31, {.status = "SCRATCH"}), 0);
  EXPECT_NE(connected(31)->name, name);
  close_all_units();
  EXPECT_FALSE(fs::exists(name));
  // Covers the scratch file of unit 31 as well, whose name is not kept here.
  EXPECT_TRUE(fs::is_empty(directory_));
}

TEST_F(OpenUnit, append_puts_new_records_after_the_old_contents) {
  make_file("log.txt", " 1\r\n 2\r\n");
  // Appending starts right after the last byte and adds no missing line end, so the record b
  // continues the line and the file ends up as one line holding both.
  make_file("log2.txt", " a");  // a last line without its line end
  ASSERT_EQ(open_with(10, {.file = "log.txt", .access = "APPEND"}), 0);
  ASSERT_EQ(open_with(11, {.file = "log2.txt", .position = "APPEND", .action = "WRITE"}), 0);
  ASSERT_EQ(write_text(10, "3"), 0);
  ASSERT_EQ(write_text(11, "b"), 0);
  close_all_units();
  EXPECT_EQ(contents_of("log.txt"), " 1\r\n 2\r\n 3\r\n");
  EXPECT_EQ(contents_of("log2.txt"), " a b\r\n");
}

TEST_F(OpenUnit, all_61_slots_taken) {
  // Units 101 to 161 fill the table. The next one is refused before its file is created, so
  // nothing is left on disk.
  for (int32_t number = 1; number <= 61; ++number)
    ASSERT_EQ(open_named(100 + number, "f" + std::to_string(number)), 0) << number;
  EXPECT_EQ(open_named(200, "one.too.many"), 6418);
  EXPECT_FALSE(fs::exists("one.too.many"));
  // A unit that is connected already can move to another file.
  EXPECT_EQ(open_named(101, "moved"), 0);
}

// ---- Units connected on first use ----

TEST_F(OpenUnit, unconnected_unit_takes_its_name_from_the_command_line) {
  char program[] = "program";
  char first[] = "  out.dat ";
  char second[] = "in.dat";
  char third[] = "blank.dat";
  char* argv[] = {program, first, second, third};
  keep_command_line(4, argv);
  make_file("in.dat", "5\r\n");
  // Arguments are handed out in the order in which units need a name, not by unit number: unit 7
  // takes the first, unit 8 the second. Blanks around an argument are dropped.
  ASSERT_EQ(write_text(7, "seven"), 0);
  int32_t value = 0;
  ASSERT_EQ(read_integer(8, value), 0);
  EXPECT_EQ(value, 5);
  // As long as arguments are left, nobody is asked on the console.
  EXPECT_EQ(Console::output, "");
  EXPECT_EQ(connected(7)->name, "out.dat");
  // FILE= of blanks only takes the next argument too.
  ASSERT_EQ(open_named(12, "   "), 0);
  EXPECT_EQ(connected(12)->name, "blank.dat");
  close_all_units();
  EXPECT_EQ(contents_of("out.dat"), " seven\r\n");
}

TEST_F(OpenUnit, unconnected_unit_asks_for_its_name_on_the_console) {
  // The first line is blank and therefore no answer, so the prompt appears a second time before
  // in.dat is accepted.
  Console::install("   \r\nin.dat\r\n");
  make_file("in.dat", "5\r\n");
  ASSERT_EQ(write_text(6, "pre"), 0);  // leaves the console line open
  int32_t value = 0;
  ASSERT_EQ(read_integer(8, value), 0);
  EXPECT_EQ(value, 5);
  const std::string prompt = "File name missing or blank - please enter file name\r\nUNIT 8? ";
  // The record left open is ended with CR LF first, so that the prompt starts on a line of its
  // own.
  EXPECT_EQ(Console::output, "pre\r\n" + prompt + prompt);
  EXPECT_EQ(connected(8)->name, "in.dat");
}

TEST_F(OpenUnit, name_comes_after_the_lines_that_console_input_has_read_ahead) {
  Console::install("3\nin.dat\n");  // redirected input arrives as one block
  make_file("in.dat", "5\r\n");
  int32_t value = 0;
  // This read takes the whole block, including the line with the name. The name for unit 8 must
  // then come from what the console unit still holds, since a new read would only find the end of
  // input.
  ASSERT_EQ(read_integer(default_input_unit, value), 0);
  EXPECT_EQ(value, 3);
  ASSERT_EQ(read_integer(8, value), 0);
  EXPECT_EQ(value, 5);
}

TEST_F(OpenUnit, typed_name_is_taken_whole_however_many_blanks_surround_it) {
  // With its blanks the line is 564 characters long, far beyond the limit for a name, but only the
  // 6 characters between them count. The rest of the line must be used up too, or unit 9 would not
  // get next.dat.
  Console::install(std::string(258, ' ') + "ab.dat" + std::string(300, ' ') + "\r\nnext.dat\n");
  ASSERT_EQ(write_text(-7, "x"), 0);
  ASSERT_EQ(write_text(9, "y"), 0);
  EXPECT_EQ(connected(-7)->name, "ab.dat");
  EXPECT_EQ(connected(9)->name, "next.dat");
  EXPECT_NE(Console::output.find("UNIT -7? "), std::string::npos);
}

// A name longer than 259 characters is refused, never cut: the cut name can be another file.
TEST_F(OpenUnit, names_longer_than_a_file_name_may_be_are_refused_not_cut) {
  make_file("target.tx", "old\r\n");
  std::string dotted;
  // 125 times "./" makes 250 characters that lead nowhere; with the 10 of target.txt the name has
  // 260, one too many.
  for (int i = 0; i < 125; ++i) dotted += "./";
  std::string longest;
  for (int i = 0; i < 127; ++i) longest += "./";
  longest += "a.dat";  // 259 characters
  struct Case {
    std::string name;
    int32_t status;
  };
  const Case cases[] = {
      {dotted + "target.txt", 6412},            // 260 characters; cut, it names target.tx
      {"./" + std::string(2001, '/') + "x", 6412},  // cut, it names the directory itself
      {"  " + longest + "  ", 0},               // 259 characters between the blanks
  };
  for (const Case& c : cases) {
    const std::string name = c.name;
    // REPLACE makes a wrongly shortened name visible: it would empty target.tx, whose contents are
    // checked after the loop.
    EXPECT_EQ(open_with(10, {.file = name.c_str(), .status = "REPLACE"}), c.status) << name.size();
  }
  EXPECT_EQ(contents_of("target.tx"), "old\r\n");
  // The accepted row stands last, so unit 10 still holds its name, without the blanks.
  EXPECT_EQ(connected(10)->name, longest);
  EXPECT_EXIT(open_unit(11, (dotted + "target.txt").c_str(), static_cast<int32_t>(dotted.size() + 10)),
              ::testing::ExitedWithCode(1),
              "\r\nrun-time error F6412: OPEN\\(\\./.*target\\.txt\\)\r\n- file cannot be opened: the name is too long\r\n");
}

TEST_F(OpenUnit, long_names_from_the_command_line_or_typed_are_refused_too) {
  // Each is one character longer than a.dat or c.dat with 127 "./" before it.
  std::string dots;
  for (int i = 0; i < 127; ++i) dots += "./";
  std::string argument = dots + "a.datx";
  char program[] = "program";
  char* argv[] = {program, argument.data()};
  keep_command_line(2, argv);
  // The argument has 254 + 6 = 260 characters. Although refused it is used up, so unit 8
  // afterwards asks on the console.
  EXPECT_EQ(write_text(7, "x"), 6412);
  EXPECT_EQ(connected(7), nullptr);
  Console::install(dots + "c.datx\n" + dots + "c.dat\r\n");
  // The refused line is consumed as a whole; its last character must not be left over as the start
  // of the next name.
  EXPECT_EQ(write_text(8, "x"), 6412);
  EXPECT_EQ(connected(8), nullptr);
  // Cut to 259 characters, the two refused names would be a.dat and c.dat. Both checks must come
  // before unit 9 creates c.dat rightfully.
  EXPECT_FALSE(fs::exists("a.dat"));
  EXPECT_FALSE(fs::exists("c.dat"));
  ASSERT_EQ(write_text(9, "x"), 0);  // the next line holds a name of 259 characters
  EXPECT_EQ(connected(9)->name, dots + "c.dat");
}

TEST_F(OpenUnit, input_ending_while_a_name_is_awaited_is_end_of_file_on_the_console) {
  Console::install("  \n");
  int32_t value = 0;
  // The blank line is no name, and the second request finds the input at its end, which the read
  // statement returns as -1.
  EXPECT_EQ(read_integer(8, value), -1);
  EXPECT_EQ(connected(8), nullptr);
  // The child process starts with the input already used up. The report names OPEN on CON although
  // the statement is a write, because it was the request for a name that failed.
  EXPECT_EXIT(
      {
        begin_write(9, nullptr, 0, nullptr, 0, 0);
        end_statement();
      },
      ::testing::ExitedWithCode(1), "\r\nrun-time error F6501: OPEN\\(CON\\)\r\n- ");
}

TEST_F(OpenUnit, a_typed_name_without_its_line_end_is_taken_when_the_input_ends) {
  Console::install("  \nlast.dat");
  ASSERT_EQ(write_text(9, "x"), 0);
  EXPECT_EQ(connected(9)->name, "last.dat");
}

TEST_F(OpenUnit, input_on_an_unconnected_unit_needs_an_existing_file) {
  Console::install("absent.dat\n");
  int32_t value = 0;
  // OPEN without STATUS creates a missing file, but a read that connects its unit by itself does
  // not.
  EXPECT_EQ(read_integer(8, value), 6416);
  EXPECT_FALSE(fs::exists("absent.dat"));
}

TEST_F(OpenUnit, name_typed_as_con_routes_the_unit_to_the_console) {
  Console::install("con\n");
  ASSERT_EQ(write_text(9, "here"), 0);
  EXPECT_TRUE(connected(9)->console_alias);
  // The record follows the prompt on the same line, with no line end between them.
  EXPECT_NE(Console::output.find("UNIT 9? here"), std::string::npos);
}

// Regression: a directory was reported as an invalid name and a link to nothing as a file
// that exists already.
TEST_F(OpenUnit, failed_open_says_what_happened) {
  fs::create_directory("mase.dat");
  // The link's target does not exist, so the name is taken although there is no file behind it.
  fs::create_symlink("gone.dat", "link.dat");
  struct Case {
    const char* name;
    const char* report;
  };
  const Case cases[] = {
      {"mase.dat", "\r\nrun-time error F6412: OPEN\\(mase.dat\\)\r\n- file cannot be opened: it is a directory\r\n"},
      {"link.dat",
       "\r\nrun-time error F6415: OPEN\\(link.dat\\)\r\n- file cannot be created: its name is a link to a "
       "missing file\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(open_unit(10, c.name, 8), ::testing::ExitedWithCode(1), c.report) << c.name;
    // The same failure with error return, in the test's own process. The first letter tells the
    // rows apart: 6412 for the directory, 6415 for the link.
    EXPECT_EQ(open_named(10, c.name), c.name[0] == 'm' ? 6412 : 6415);
  }
}

// A new file whose block of 2147483136 bytes the memory cannot hold.
int32_t open_new_with_the_largest_block() {
  // The largest 32-bit value cannot be rounded up to a multiple of 512 without overflowing, so it
  // becomes the multiple below: 4194303 * 512 = 2147483136.
  const int32_t size = 2147483647;
  return open_with(10, {.file = "new.dat", .status = "NEW", .blocksize = &size, .flags = 1});
}

// Regression: the new file stayed on disk and its descriptor open.
TEST_F(OpenUnit, buffer_that_cannot_be_had_leaves_nothing_behind) {
  if (!address_space_limit_works) GTEST_SKIP() << "the address sanitizer needs more address space";
  // The limit of 600 MB applies to the child process only. An open takes the lowest free
  // descriptor, so getting the same number before and after shows that none was left open. The
  // exit code carries the verdict: 0 only if the code is 6772, the file is gone and the
  // descriptors match.
  EXPECT_EXIT(
      {
        limit_address_space_to(600u << 20);
        const int free_before = ::open("/dev/null", O_RDONLY);
        ::close(free_before);
        const int32_t code = open_new_with_the_largest_block();
        const int free_after = ::open("/dev/null", O_RDONLY);
        _exit(code == 6772 && !fs::exists("new.dat") && free_after == free_before ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace recio
