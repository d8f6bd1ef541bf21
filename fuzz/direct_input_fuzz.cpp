// Direct-access input by record number from arbitrary file bytes: formatted, unformatted and
// binary units of a chosen RECL, among writes, REWIND and INQUIRE. The data is:
//   byte 0  bits 0-1 the form (FORMATTED, UNFORMATTED, BINARY, BINARY), bits 2-3 the buffer
//           size (BLOCKSIZE)
//   byte 1  RECL, from a table (below)
//   byte 2  the number of move bytes that follow (modulo 64); the rest is the file
//   a move  bits 0-2 what (below), bits 3-7 its argument a; a record byte r follows the moves
//           that name one: 0 names none (the record after the last), 255 and 254 name 0 and
//           -1, any other r names record r
//     0-4   a READ of record r with a % 8 items, each described by the next move byte
//           (unformatted_items.h); a formatted READ takes its format from a table by a / 8
//     5     REWIND    6  INQUIRE: NEXTREC is 1 or more
//     7     a WRITE of record r: 3 a bytes (unformatted) or characters (formatted)
//
// Every item lies in an allocation of exactly its size, every call asks for error return and
// must give 0, -1 or an error number of the library, and no report may be written. No room
// may follow a count from the file (scripts/fuzz-short runs these targets with a small malloc
// limit).

#include <array>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_file.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/unformatted_items.h"
#include "recio/io/unit_table.h"
#include "recio/recio.h"

namespace recio::fuzzing {
namespace {

constexpr size_t header_size = 3;
constexpr size_t max_moves = 64;
constexpr int32_t unit = 10;
constexpr std::array<int32_t, 8> record_lengths = {1, 2, 4, 7, 8, 16, 80, 513};
constexpr std::array<const char*, 4> formats = {"(A)", "(I5,F6.2)", "(2A3/A)", "(3I2)"};
constexpr std::array<OpenText, 4> forms = {OpenText{"FORMATTED", 9}, OpenText{"UNFORMATTED", 11},
                                           OpenText{"BINARY", 6}, OpenText{"BINARY", 6}};

const std::string& file_path() { return fuzz_file_path("recio-direct-fuzz", "records.dat"); }

void connect_file(OpenText form, int32_t record_length, int32_t block_size) {
  connect_fuzz_file(unit, file_path(), OpenText{"DIRECT", 6}, form, &record_length, block_size);
}

int32_t record_number(uint8_t byte) { return byte == 255 ? 0 : byte == 254 ? -1 : byte; }

int32_t begin_input(bool formatted, uint8_t record, unsigned argument) {
  constexpr int32_t flags = read_end_return | read_error_return;
  if (formatted) {
    const char* format = formats[(argument / 8) % formats.size()];
    return record == 0 ? begin_read(unit, format, -1, nullptr, 0, nullptr, flags)
                       : begin_read_record(unit, record_number(record), format, -1, flags);
  }
  return record == 0 ? begin_read_unformatted(unit, flags)
                     : begin_read_unformatted_record(unit, record_number(record), flags);
}

int32_t write_record(bool formatted, uint8_t record, unsigned argument) {
  if (!formatted) {
    return write_bytes(record == 0 ? begin_write_unformatted(unit, write_error_return)
                                   : begin_write_unformatted_record(unit, record_number(record),
                                                                    write_error_return),
                       argument);
  }
  const std::string text(3 * argument, 'w');
  int32_t code = record == 0 ? begin_write(unit, "(A)", -1, nullptr, 0, write_error_return)
                             : begin_write_record(unit, record_number(record), "(A)", -1,
                                                  write_error_return);
  if (code == 0) code = put_text(text.data(), static_cast<int32_t>(text.size()));
  const int32_t ended = end_statement();
  return code != 0 ? code : ended;
}

void inquire() {
  InquireResult answers;
  check_code(inquire_unit(unit, answers, unit_error_return));
  if (answers.nextrec < 1) property_failed("INQUIRE: no next record");
}

}  // namespace
}  // namespace recio::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace recio::fuzzing;
  using namespace recio;
  if (size < header_size) return 0;
  const OpenText form = forms[data[0] % forms.size()];
  const bool formatted = data[0] % forms.size() == 0;
  const int32_t block_size = file_block_sizes[(data[0] >> 2) % file_block_sizes.size()];
  const int32_t record_length = record_lengths[data[1] % record_lengths.size()];
  reset_units_silently();
  const Moves moves = write_file_after_moves(file_path(), data, size, header_size, max_moves);
  connect_file(form, record_length, block_size);
  ItemBytes stream(moves.bytes, moves.count);
  while (!stream.empty()) {
    const uint8_t what = stream.next();
    const unsigned argument = what >> 3;
    switch (what & 7) {
      case 5: check_code(rewind_unit(unit, unit_error_return)); break;
      case 6: inquire(); break;
      case 7: {
        const uint8_t record = stream.next();
        check_code(write_record(formatted, record, argument));
        break;
      }
      default: {
        const uint8_t record = stream.next();
        check_code(read_items(begin_input(formatted, record, argument), argument % 8, stream));
        break;
      }
    }
  }
  return 0;
}
