// INQUIRE by unit and by file: the answers for files of each form, devices, the console and
// unconnected units, the place in the file, and that asking changes nothing.

#include <gtest/gtest.h>

#include "file_statements.h"
#include "temporary_directory.h"

#include <cerrno>
#include <filesystem>
#include <string>

#include "recio/rt/command_line.h"

namespace recio {
namespace {

namespace fs = std::filesystem;
using testing::contents_of;
using testing::make_file;
using testing::open_with;
using testing::read_integer;
using testing::write_line;

// Every answer on one line, in the order of the result.
std::string answers(const InquireResult& r) {
  auto flag = [](bool b) { return b ? "T" : "F"; };
  std::string s;
  s += std::string("EXIST=") + flag(r.exist) + " OPENED=" + flag(r.opened) + " NUMBER=" + std::to_string(r.number);
  // An empty name leaves "NAME=" with nothing after it, so the texts put together with
  // nothing_connected, which starts with a blank, still match character for character.
  s += std::string(" NAMED=") + flag(r.named) + " NAME=" + r.name;
  s += " ACCESS=" + std::string(r.access) + " SEQUENTIAL=" + std::string(r.sequential) +
       " DIRECT=" + std::string(r.direct);
  s += " FORM=" + std::string(r.form) + " FORMATTED=" + std::string(r.formatted) +
       " UNFORMATTED=" + std::string(r.unformatted);
  s += " RECL=" + std::to_string(r.recl) + " NEXTREC=" + std::to_string(r.nextrec);
  s += " BLANK=" + std::string(r.blank) + " POSITION=" + std::string(r.position);
  s += " ACTION=" + std::string(r.action) + " READ=" + std::string(r.read) + " WRITE=" + std::string(r.write) +
       " READWRITE=" + std::string(r.readwrite);
  s += " DELIM=" + std::string(r.delim) + " PAD=" + std::string(r.pad) +
       " CARRIAGECONTROL=" + std::string(r.carriagecontrol);
  s += " BLOCKSIZE=" + std::to_string(r.blocksize) + " MODE=" + std::string(r.mode) +
       " SHARE=" + std::string(r.share);
  return s;
}

// With unit_error_return a failed inquiry comes back as a code, which the expectation reports
// without ending the process. EXPECT_EQ does not stop the test, so the text is built and returned
// even then.
std::string unit_answers(int32_t unit) {
  InquireResult result;
  EXPECT_EQ(inquire_unit(unit, result, unit_error_return), 0);
  return answers(result);
}

// The name goes as a pointer and a length, not as a C string, so leading and trailing blanks and
// an embedded NUL reach inquire_file as the test wrote them.
std::string file_answers(const std::string& name) {
  InquireResult result;
  EXPECT_EQ(inquire_file(name.data(), static_cast<int32_t>(name.size()), result, unit_error_return), 0);
  return answers(result);
}

// The answers about a connection that is not there.
constexpr const char* nothing_connected =
    " ACCESS=UNDEFINED SEQUENTIAL=UNKNOWN DIRECT=UNKNOWN FORM=UNDEFINED FORMATTED=UNKNOWN "
    "UNFORMATTED=UNKNOWN RECL=0 NEXTREC=0 BLANK=UNDEFINED POSITION=UNDEFINED ACTION=UNDEFINED "
    "READ=UNKNOWN WRITE=UNKNOWN READWRITE=UNKNOWN DELIM=UNDEFINED PAD=UNDEFINED "
    "CARRIAGECONTROL=UNKNOWN BLOCKSIZE=0 MODE=UNDEFINED SHARE=UNDEFINED";

class Inquire : public testing::InTemporaryDirectory {
 protected:
  // The override replaces the base class's SetUp, so that one must be called by hand, and first.
  // Each test then starts with a command line of no arguments.
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    keep_command_line(0, nullptr);
  }
};

// The four units stay connected together, so an answer taken from the wrong connection shows up as
// a difference in the text.
TEST_F(Inquire, units_connected_with_each_form) {
  make_file("old.txt", "1\r\n");
  // RECL and BLOCKSIZE are given by address, so that leaving the pointer unset can stand for a
  // specifier not given. Both variables outlive the OPEN that uses them.
  const int32_t recl = 80;
  const int32_t blocksize = 1000;
  ASSERT_EQ(open_with(10, {.file = "new.txt"}), 0);
  // The block size asked for is not the one answered: 1000 goes in and 1024 comes out, the same as
  // for the units that ask for none. The record length of 80 does come back as given.
  ASSERT_EQ(open_with(11, {.file = "old.txt", .access = "DIRECT", .form = "FORMATTED", .recl = &recl,
                           .blank = "ZERO", .action = "READ", .delim = "QUOTE", .pad = "NO",
                           .blocksize = &blocksize, .carriagecontrol = "CLASSIC", .share = "DENYWR"}),
            0);
  // Unit 12 gives MODE and unit 13 gives ACTION, yet each is expected to answer both specifiers
  // with the same value.
  ASSERT_EQ(open_with(12, {.file = "data.bin", .form = "BINARY", .mode = "WRITE", .share = "DENYRW"}), 0);
  ASSERT_EQ(open_with(13, {.file = "data.unf", .form = "UNFORMATTED", .action = "READWRITE", .share = "DENYRD"}), 0);
  // Given nothing but a name, the unit answers with the defaults: sequential, formatted, read and
  // write, records of 1024.
  EXPECT_EQ(unit_answers(10),
            "EXIST=T OPENED=T NUMBER=10 NAMED=T NAME=new.txt ACCESS=SEQUENTIAL SEQUENTIAL=YES DIRECT=NO "
            "FORM=FORMATTED FORMATTED=YES UNFORMATTED=NO RECL=1024 NEXTREC=0 BLANK=NULL POSITION=REWIND "
            "ACTION=READWRITE READ=YES WRITE=YES READWRITE=YES DELIM=NONE PAD=YES CARRIAGECONTROL=LIST "
            "BLOCKSIZE=1024 MODE=READWRITE SHARE=DENYNONE");
  // Direct access turns two answers round: NEXTREC counts from 1, where sequential units say 0,
  // and POSITION is UNDEFINED although the file is connected.
  EXPECT_EQ(unit_answers(11),
            "EXIST=T OPENED=T NUMBER=11 NAMED=T NAME=old.txt ACCESS=DIRECT SEQUENTIAL=NO DIRECT=YES "
            "FORM=FORMATTED FORMATTED=YES UNFORMATTED=NO RECL=80 NEXTREC=1 BLANK=ZERO POSITION=UNDEFINED "
            "ACTION=READ READ=YES WRITE=NO READWRITE=NO DELIM=QUOTE PAD=NO CARRIAGECONTROL=CLASSIC "
            "BLOCKSIZE=1024 MODE=READ SHARE=DENYWR");
  // A binary file is neither formatted nor unformatted, so both questions get NO and only FORM
  // tells what it is. BLANK, DELIM and PAD are UNDEFINED here and for the unformatted unit 13, as
  // they concern formatted records.
  EXPECT_EQ(unit_answers(12),
            "EXIST=T OPENED=T NUMBER=12 NAMED=T NAME=data.bin ACCESS=SEQUENTIAL SEQUENTIAL=YES DIRECT=NO "
            "FORM=BINARY FORMATTED=NO UNFORMATTED=NO RECL=65536 NEXTREC=0 BLANK=UNDEFINED POSITION=REWIND "
            "ACTION=WRITE READ=NO WRITE=YES READWRITE=NO DELIM=UNDEFINED PAD=UNDEFINED "
            "CARRIAGECONTROL=UNKNOWN BLOCKSIZE=1024 MODE=WRITE SHARE=DENYRW");
  EXPECT_EQ(unit_answers(13),
            "EXIST=T OPENED=T NUMBER=13 NAMED=T NAME=data.unf ACCESS=SEQUENTIAL SEQUENTIAL=YES DIRECT=NO "
            "FORM=UNFORMATTED FORMATTED=NO UNFORMATTED=YES RECL=65536 NEXTREC=0 BLANK=UNDEFINED "
            "POSITION=REWIND ACTION=READWRITE READ=YES WRITE=YES READWRITE=YES DELIM=UNDEFINED "
            "PAD=UNDEFINED CARRIAGECONTROL=UNKNOWN BLOCKSIZE=1024 MODE=READWRITE SHARE=DENYRD");
}

// Units 5, 6 and 0 are asked about without any OPEN in the test: they are expected to be on the
// console already, 5 for reading and the other two for writing.
TEST_F(Inquire, console_devices_and_unconnected_units) {
  ASSERT_EQ(open_with(11, {.file = "con"}), 0);
  ASSERT_EQ(open_with(12, {.file = "NUL", .action = "WRITE"}), 0);
  // The device answers differ in number, name, action and mode, so the common text is cut in two:
  // this part stops right after "ACTION=" and console_end right after "MODE=", and each case fills
  // the gaps.
  const std::string console =
      " ACCESS=SEQUENTIAL SEQUENTIAL=YES DIRECT=NO FORM=FORMATTED FORMATTED=YES UNFORMATTED=NO "
      "RECL=1024 NEXTREC=0 BLANK=NULL POSITION=ASIS ACTION=";
  const std::string console_end = " DELIM=NONE PAD=YES CARRIAGECONTROL=CLASSIC BLOCKSIZE=132 MODE=";
  struct Case {
    int32_t unit;
    std::string expected;
  };
  // For a unit, EXIST tells whether the number may be used, not whether it is connected: 20 and
  // -32767 exist unopened, while 32768 and -34000 lie outside the range. NUMBER is -1 whenever no
  // unit is connected.
  const Case cases[] = {
      {5, "EXIST=T OPENED=T NUMBER=5 NAMED=T NAME=CON" + console + "READ READ=YES WRITE=NO READWRITE=NO" +
              console_end + "READ SHARE=DENYNONE"},
      {6, "EXIST=T OPENED=T NUMBER=6 NAMED=T NAME=CON" + console + "WRITE READ=NO WRITE=YES READWRITE=NO" +
              console_end + "WRITE SHARE=DENYNONE"},
      {0, "EXIST=T OPENED=T NUMBER=0 NAMED=T NAME=CON" + console + "WRITE READ=NO WRITE=YES READWRITE=NO" +
              console_end + "WRITE SHARE=DENYNONE"},
      {11, "EXIST=T OPENED=T NUMBER=11 NAMED=T NAME=CON" + console +
               "READWRITE READ=YES WRITE=YES READWRITE=YES" + console_end + "READWRITE SHARE=DENYNONE"},
      {12, "EXIST=T OPENED=T NUMBER=12 NAMED=T NAME=NUL" + console + "WRITE READ=NO WRITE=YES READWRITE=NO" +
               console_end + "WRITE SHARE=DENYNONE"},
      {20, std::string("EXIST=T OPENED=F NUMBER=-1 NAMED=F NAME=") + nothing_connected},
      {-32767, std::string("EXIST=T OPENED=F NUMBER=-1 NAMED=F NAME=") + nothing_connected},
      {32768, std::string("EXIST=F OPENED=F NUMBER=-1 NAMED=F NAME=") + nothing_connected},
      {-34000, std::string("EXIST=F OPENED=F NUMBER=-1 NAMED=F NAME=") + nothing_connected},
  };
  for (const Case& c : cases) EXPECT_EQ(unit_answers(c.unit), c.expected) << c.unit;
}

TEST_F(Inquire, files_by_name) {
  make_file("old.txt", "1\r\n");
  ASSERT_EQ(open_with(10, {.file = "data.txt"}), 0);
  ASSERT_EQ(open_with(11, {.file = "NUL"}), 0);
  // The link can be made only if OPEN has already put data.txt on the disk. It gives the same file
  // a second name that no comparison of spellings could match.
  fs::create_hard_link("data.txt", "link.txt");
  // Taken once and compared with later inquiries, which holds because nothing between them reads,
  // writes or moves unit 10.
  const std::string data_unit = unit_answers(10);
  struct Case {
    std::string name;
    std::string expected;
  };
  // The name of 9 bytes holds a NUL after "old.txt". Read as a C string it would find the existing
  // file, so the expected EXIST=F and NAMED=F show that the whole length counts. A name of blanks
  // gets the same answers, while blanks around a real name are dropped. "con.txt" is taken as the
  // device CON, extension and all, and is not OPENED although units 0, 5 and 6 answer with that
  // name above.
  const Case cases[] = {
      {"missing.txt", std::string("EXIST=F OPENED=F NUMBER=-1 NAMED=T NAME=missing.txt") + nothing_connected},
      {"  old.txt ", std::string("EXIST=T OPENED=F NUMBER=-1 NAMED=T NAME=old.txt") + nothing_connected},
      {"   ", std::string("EXIST=F OPENED=F NUMBER=-1 NAMED=F NAME=") + nothing_connected},
      {std::string("old.txt\0x", 9), std::string("EXIST=F OPENED=F NUMBER=-1 NAMED=F NAME=") + nothing_connected},
      // A connected file, under its own name and under others: the unit's answers.
      {"data.txt", data_unit},
      {"./data.txt", data_unit},
      {"link.txt", data_unit},
      // Devices by their names; a printer this platform does not have does not exist.
      {"nul", unit_answers(11)},
      {"con.txt", std::string("EXIST=T OPENED=F NUMBER=-1 NAMED=T NAME=CON") + nothing_connected},
      {"PRN", std::string("EXIST=F OPENED=F NUMBER=-1 NAMED=T NAME=PRN") + nothing_connected},
  };
  for (const Case& c : cases) EXPECT_EQ(file_answers(c.name), c.expected) << c.name;
  // Shows that the name in the shared answers is the one given to OPEN, so "./data.txt" and
  // "link.txt" were answered with it and not with their own spelling. The blank at the end keeps a
  // longer name from matching.
  EXPECT_NE(data_unit.find("NAME=data.txt "), std::string::npos);
  // Opened after the table has run, because its "con.txt" case expects no connected unit. The file
  // name "user" also means the console, so asking for CON now finds unit 12.
  ASSERT_EQ(open_with(12, {.file = "user"}), 0);
  EXPECT_EQ(file_answers("CON"), unit_answers(12));
}

TEST_F(Inquire, position_in_the_file) {
  // Two records of three bytes each, so there is one place between them that is neither the start
  // nor the end.
  make_file("data.txt", "1\r\n2\r\n");
  ASSERT_EQ(open_with(10, {.file = "data.txt"}), 0);
  auto position = [] {
    InquireResult result;
    inquire_unit(10, result, 0);
    return std::string(result.position);
  };
  int32_t value = 0;
  EXPECT_EQ(position(), "REWIND");
  ASSERT_EQ(read_integer(10, value), 0);
  EXPECT_EQ(position(), "ASIS");
  // The second read takes the last record and leaves the unit at the end of the data, which is
  // APPEND already, before any read has met the end of the file.
  ASSERT_EQ(read_integer(10, value), 0);
  EXPECT_EQ(position(), "APPEND");
  ASSERT_EQ(read_integer(10, value), -1);
  EXPECT_EQ(position(), "APPEND");
  // Two steps back are needed to get between the records: the first undoes the read that met the
  // end, the second goes back over record 2.
  ASSERT_EQ(backspace_unit(10, 0), 0);
  ASSERT_EQ(backspace_unit(10, 0), 0);
  EXPECT_EQ(position(), "ASIS");
  // A sequential write makes its record the last one, so record 2 is gone and the place is the end
  // again. The file then holds just "1", since the new record has not been written out yet.
  ASSERT_EQ(write_line(10, "3"), 0);
  EXPECT_EQ(position(), "APPEND");
  // Asking wrote nothing out.
  EXPECT_EQ(contents_of("data.txt"), "1\r\n");
  ASSERT_EQ(endfile_unit(10, 0), 0);
  EXPECT_EQ(position(), "APPEND");
  ASSERT_EQ(rewind_unit(10, 0), 0);
  EXPECT_EQ(position(), "REWIND");
}

TEST_F(Inquire, a_name_that_cannot_be_looked_up) {
  // The replacement is shared by the whole process, so it must be undone at the end. The checks in
  // between are EXPECT ones, which carry on after a failure and so still reach the restoring call.
  platform::system_calls().file_status = [](const char*, struct stat*) {
    errno = EACCES;
    return -1;
  };
  InquireResult result;
  // Being refused a look is an error, unlike a missing file, which gives 0 with EXIST=F. The 15 is
  // the length of "locked/data.txt".
  EXPECT_EQ(inquire_file("locked/data.txt", 15, result, unit_error_return), 6440);
  EXPECT_FALSE(result.exist);
  // With 0 in place of unit_error_return the same failure ends the program with code 1. That
  // happens in the death test's child process, and the pattern is anchored at both ends to cover
  // the whole message.
  EXPECT_EXIT(inquire_file("locked/data.txt", 15, result, 0), ::testing::ExitedWithCode(1),
              "^\r\nrun-time error F6440: INQUIRE\\(locked/data\\.txt\\)\r\n- file cannot be looked at\r\n$");
  platform::restore_system_calls();
}

}  // namespace
}  // namespace recio
