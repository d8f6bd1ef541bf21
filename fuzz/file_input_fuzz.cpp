// List-directed input from arbitrary file bytes: the data becomes the whole file, a unit is
// connected to it by open_unit and input statements read it until its end.
//
// The first bytes choose the setting, the rest is the file:
//   byte 0  bit 0 value check (below) instead of free statements, bit 1 ADVANCE='NO',
//           bit 2 blanks around the file name, bit 3 value check: the last line has no
//           line feed
//   byte 1  items per statement (modulo 9)
//   byte 2  item kinds, one bit per item (1 real, 0 integer), rotated per statement
//   byte 3  bits 0-2 the buffer size (BLOCKSIZE), bits 3-4 the unit number
//
// The free statements and the value check are those of list_input_statements.h; for the
// value check the file holds the value texts as the console target types them.
//
// The file lives in a private directory made once per process; it is rewritten for every
// input, and the unit table is emptied and set up afresh before each.

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "fuzz/fuzz_console.h"
#include "fuzz/fuzz_file.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/list_input_statements.h"
#include "recio/io/unit_table.h"
#include "recio/platform/system_calls.h"
#include "recio/recio.h"

namespace recio::fuzzing {
namespace {

constexpr size_t header_size = 4;

namespace mode_bit {
constexpr uint8_t value_check = 1;
constexpr uint8_t non_advancing = 2;
constexpr uint8_t padded_name = 4;
constexpr uint8_t no_final_line_feed = 8;
}  // namespace mode_bit

// BLOCKSIZE values: 0 stands for absent; the others round up to 512, 512, 1536 and 4096 bytes,
// so that values straddle the buffer's refills at many offsets.
constexpr std::array<int32_t, 8> block_sizes = {0, 0, 0, 1, 512, 1025, 1536, 4096};
constexpr std::array<int32_t, 4> unit_numbers = {10, 20, 1, 32767};

struct Setting : ListStatements {
  uint8_t mode = 0;
  int32_t block_size = 0;
  bool has(uint8_t bit) const { return (mode & bit) != 0; }
};

std::string file_path() { return fuzz_file_path("recio-file-fuzz", "input.dat"); }

void connect_file(const Setting& setting) {
  std::string name = file_path();
  if (setting.has(mode_bit::padded_name)) name = "  " + name + "   ";
  connect_fuzz_file(setting.unit, name, {}, {}, nullptr, setting.block_size);
}

// Returns the file's bytes for the value check, empty when the data holds no value text.
std::string checked_file(const Setting& setting, const std::vector<std::string>& texts, uint8_t separator) {
  if (texts.empty()) return {};
  std::string bytes = typed_values(texts, separator);
  if (setting.has(mode_bit::no_final_line_feed)) bytes.pop_back();
  return bytes;
}

}  // namespace
}  // namespace recio::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace recio::fuzzing;
  if (size < header_size) return 0;
  Setting setting;
  setting.mode = data[0];
  setting.items = data[1] % (max_items_per_statement + 1);
  setting.kinds = data[2];
  setting.block_size = block_sizes[data[3] % block_sizes.size()];
  setting.unit = unit_numbers[(data[3] >> 3) % unit_numbers.size()];
  setting.non_advancing = setting.has(mode_bit::non_advancing);
  const uint8_t* rest = data + header_size;
  const size_t rest_size = size - header_size;
  reset_units_silently();

  if (setting.has(mode_bit::value_check)) {
    if (rest_size == 0) return 0;
    const std::vector<std::string> texts = value_texts(rest + 1, rest_size - 1);
    const std::string bytes = checked_file(setting, texts, rest[0]);
    if (bytes.empty()) return 0;
    write_fuzz_file(file_path(), bytes.data(), bytes.size());
    connect_file(setting);
    check_values(setting, texts);
  } else {
    write_fuzz_file(file_path(), rest, rest_size);
    connect_file(setting);
    run_free_statements(setting, rest_size, false, [] {});
  }
  return 0;
}
