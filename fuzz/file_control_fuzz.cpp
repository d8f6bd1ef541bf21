// REWIND, BACKSPACE, ENDFILE, CLOSE and INQUIRE among READ and WRITE statements on a file of
// arbitrary bytes. The data is the file and a list of moves:
//   byte 0  bits 0-1 the buffer size (BLOCKSIZE)
//   byte 1  the number of move bytes that follow (modulo 48); the rest is the file
//   a move  bits 0-2 what (below), bits 3-7 its argument
//     0, 1  a formatted READ of one text, "(A6)"
//     2     a list-directed READ of one integer
//     3     a WRITE of a record of 13 x argument characters, non-advancing for an odd argument
//     4     BACKSPACE    5  REWIND    6  ENDFILE
//     7     CLOSE and OPEN again (odd argument), or INQUIRE (even)
//
// Every call asks for error return and must return 0, -1 or an error number of the library;
// no report may be written. After BACKSPACE the unit stands at the start of the file or just
// after an LF (or at the end of the file, coming from its end of file); after REWIND at the
// start; after ENDFILE the file ends where the unit stands; INQUIRE answers a position of
// the three words.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_console.h"
#include "fuzz/fuzz_file.h"
#include "fuzz/fuzz_target.h"
#include "recio/io/file_positioning.h"
#include "recio/io/unit_table.h"
#include "recio/platform/system_calls.h"
#include "recio/recio.h"

namespace recio::fuzzing {
namespace {

constexpr size_t header_size = 2;
constexpr size_t max_moves = 48;
constexpr int32_t unit = 10;

const std::string& file_path() { return fuzz_file_path("recio-control-fuzz", "control.dat"); }

void connect_file(int32_t block_size) { connect_fuzz_file(unit, file_path(), {}, {}, nullptr, block_size); }

void check_code(int32_t code) {
  if (code == 0 || code == -1) return;
  if (error_message(code) == "run-time error") property_failed("a call returned an unknown code");
}

const Unit& the_unit() {
  const UnitSlot* slot = find_unit_slot(unit);
  if (slot == nullptr) property_failed("the unit is no longer connected");
  return slot->unit;
}

int64_t size_on_disk() {
  struct stat status {};
  if (::stat(file_path().c_str(), &status) != 0) property_failed("the file is gone");
  return static_cast<int64_t>(status.st_size);
}

char byte_on_disk(int64_t position) {
  char byte = 0;
  const int descriptor = ::open(file_path().c_str(), O_RDONLY);
  const bool read =
      descriptor >= 0 && ::pread(descriptor, &byte, 1, static_cast<off_t>(position)) == 1;
  if (descriptor >= 0) ::close(descriptor);
  if (!read) property_failed("the file cannot be read back");
  return byte;
}

int32_t read_text() {
  char text[6];
  int32_t code =
      begin_read(unit, "(A6)", -1, nullptr, 0, nullptr, read_end_return | read_error_return);
  if (code == 0) code = get_text(text, 6);
  const int32_t ended = end_statement();
  return code != 0 ? code : ended;
}

int32_t read_integer() {
  int32_t value = 0;
  int32_t code =
      begin_read(unit, nullptr, 0, nullptr, 0, nullptr, read_end_return | read_error_return);
  if (code == 0) code = get_integer(&value);
  const int32_t ended = end_statement();
  return code != 0 ? code : ended;
}

int32_t write_record(unsigned argument) {
  const std::string record(13 * argument, 'w');
  const bool kept_open = (argument & 1) != 0;
  int32_t code = begin_write(unit, "(A)", -1, kept_open ? "NO" : nullptr, kept_open ? 2 : 0,
                             write_error_return);
  if (code == 0) code = put_text(record.data(), static_cast<int32_t>(record.size()));
  const int32_t ended = end_statement();
  return code != 0 ? code : ended;
}

void backspace() {
  const bool from_end = the_unit().at_end_of_file;
  const int32_t code = backspace_unit(unit, unit_error_return);
  check_code(code);
  if (code != 0) return;
  const Unit& u = the_unit();
  const int64_t position = current_file_position(u);
  if (from_end) {
    if (position != size_on_disk()) property_failed("BACKSPACE from the end of file left the end");
  } else if (position != 0 && byte_on_disk(position - 1) != '\n') {
    property_failed("BACKSPACE stopped within a record");
  }
}

void rewind() {
  const int32_t code = rewind_unit(unit, unit_error_return);
  check_code(code);
  if (code == 0 && (current_file_position(the_unit()) != 0 || the_unit().at_end_of_file))
    property_failed("REWIND left the start");
}

void end_file() {
  const int32_t code = endfile_unit(unit, unit_error_return);
  check_code(code);
  if (code != 0) return;
  if (!the_unit().at_end_of_file) property_failed("ENDFILE left the unit short of its end");
}

void close_or_inquire(unsigned argument, int32_t block_size) {
  if ((argument & 1) != 0) {
    check_code(close_unit(unit, {}, unit_error_return));
    connect_file(block_size);
    return;
  }
  InquireResult answers;
  check_code(inquire_unit(unit, answers, unit_error_return));
  const std::string_view position = answers.position;
  if (position != "REWIND" && position != "APPEND" && position != "ASIS")
    property_failed("INQUIRE: no position");
}

}  // namespace
}  // namespace recio::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace recio::fuzzing;
  if (size < header_size) return 0;
  const int32_t block_size = file_block_sizes[data[0] % file_block_sizes.size()];
  reset_units_silently();
  const auto [move, moves] = write_file_after_moves(file_path(), data, size, header_size, max_moves);
  connect_file(block_size);
  for (size_t i = 0; i < moves; ++i) {
    const unsigned argument = move[i] >> 3;
    switch (move[i] & 7) {
      case 0:
      case 1: check_code(read_text()); break;
      case 2: check_code(read_integer()); break;
      case 3: check_code(write_record(argument)); break;
      case 4: backspace(); break;
      case 5: rewind(); break;
      case 6: end_file(); break;
      default: close_or_inquire(argument, block_size); break;
    }
  }
  return 0;
}
