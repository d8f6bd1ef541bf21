// Sequential unformatted and binary input from arbitrary file bytes, length markers included,
// among BACKSPACE, REWIND, ENDFILE, short writes and a CLOSE and OPEN again. The data is:
//   byte 0  bit 0 FORM='BINARY' (else 'UNFORMATTED'), bits 1-2 the buffer size (BLOCKSIZE)
//   byte 1  the number of move bytes that follow (modulo 64); the rest is the file
//   a move  bits 0-2 what (below), bits 3-7 its argument a
//     0-3   a READ of a % 8 items, each described by the next move byte (unformatted_items.h)
//     4     BACKSPACE    5  REWIND    6  ENDFILE (even a) or a WRITE of 3 a bytes (odd a)
//     7     CLOSE and OPEN again
//
// Every item lies in an allocation of exactly its size, every call asks for error return and
// must give 0, -1 or an error number of the library, and no report may be written. No room
// may follow a count from the file: the fuzzers run these targets with a small malloc limit
// (scripts/fuzz-short), which a record count near 2 GiB taken at its word would pass.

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

constexpr size_t header_size = 2;
constexpr size_t max_moves = 64;
constexpr int32_t unit = 10;

const std::string& file_path() { return fuzz_file_path("recio-unformatted-fuzz", "records.dat"); }

void connect_file(bool binary, int32_t block_size) {
  const OpenText form = binary ? OpenText{"BINARY", 6} : OpenText{"UNFORMATTED", 11};
  connect_fuzz_file(unit, file_path(), {}, form, nullptr, block_size);
}

}  // namespace
}  // namespace recio::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace recio::fuzzing;
  using namespace recio;
  if (size < header_size) return 0;
  const bool binary = (data[0] & 1) != 0;
  const int32_t block_size = file_block_sizes[(data[0] >> 1) % file_block_sizes.size()];
  reset_units_silently();
  const Moves moves = write_file_after_moves(file_path(), data, size, header_size, max_moves);
  connect_file(binary, block_size);
  ItemBytes stream(moves.bytes, moves.count);
  while (!stream.empty()) {
    const uint8_t what = stream.next();
    const unsigned argument = what >> 3;
    switch (what & 7) {
      case 4: check_code(backspace_unit(unit, unit_error_return)); break;
      case 5: check_code(rewind_unit(unit, unit_error_return)); break;
      case 6:
        if ((argument & 1) == 0) {
          check_code(endfile_unit(unit, unit_error_return));
        } else {
          check_code(write_bytes(begin_write_unformatted(unit, write_error_return), argument));
        }
        break;
      case 7:
        check_code(close_unit(unit, {}, unit_error_return));
        connect_file(binary, block_size);
        break;
      default:
        check_code(read_items(begin_read_unformatted(unit, read_end_return | read_error_return),
                              argument % 8, stream));
        break;
    }
  }
  return 0;
}
