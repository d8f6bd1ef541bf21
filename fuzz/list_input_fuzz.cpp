// List-directed input from arbitrary console bytes.
//
// The first bytes choose the setting, the rest is what the user "types":
//   byte 0  bit 0 standard input is a terminal, bit 1 standard output is a terminal,
//           bit 2 value check (below) instead of free statements, bit 3 ADVANCE='NO',
//           bit 4 unit 5 instead of unit *, bit 5 a prompt before every statement
//   byte 1  items per statement (modulo 9)
//   byte 2  item kinds, one bit per item (1 real, 0 integer), rotated per statement
//   byte 3  redirected input: bytes per read at most (0: as many as asked)
//
// The free statements and the value check are those of list_input_statements.h; for the
// value check the rest is cut at blanks into value texts, stripped of the characters that
// separate or quote values, and typed joined by a separator the data chooses.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_console.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/list_input_statements.h"
#include "recio/recio.h"

namespace recio::fuzzing {
namespace {

constexpr size_t header_size = 4;
// A typed console line holds this many characters before its CR LF.
constexpr size_t console_line_capacity = 130;

namespace mode_bit {
constexpr uint8_t input_terminal = 1;
constexpr uint8_t output_terminal = 2;
constexpr uint8_t value_check = 4;
constexpr uint8_t non_advancing = 8;
constexpr uint8_t unit_five = 16;
constexpr uint8_t prompt = 32;
}  // namespace mode_bit

struct Setting : ListStatements {
  uint8_t mode = 0;
  bool has(uint8_t bit) const { return (mode & bit) != 0; }
};

void write_prompt() {
  static constexpr char prompt_text[] = "Unesi";
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, write_error_return);
  put_text(prompt_text, 5);
  if (end_statement() != 0) property_failed("a prompt failed");
}

// ---- Value check ----

// Characters before each line feed; a CR typed before it counts as one of them.
size_t longest_line_length(const std::string& typed) {
  size_t longest = 0;
  size_t start = 0;
  for (size_t end = typed.find('\n'); end != std::string::npos; end = typed.find('\n', start)) {
    longest = std::max(longest, end - start);
    start = end + 1;
  }
  return longest;
}

void check_typed_values(const Setting& setting, const uint8_t* data, size_t size, FuzzConsole& console) {
  if (size == 0) return;
  std::vector<std::string> texts = value_texts(data + 1, size - 1);
  if (texts.empty()) return;
  const std::string typed = typed_values(texts, data[0]);
  // A typed line longer than the console's is a different error; such input goes redirected.
  if (longest_line_length(typed) > console_line_capacity) console.input_terminal = false;
  console.input = reinterpret_cast<const uint8_t*>(typed.data());
  console.input_size = typed.size();
  console.position = 0;
  console.install();
  check_values(setting, texts);
}

// Blanks a keep-open statement of an earlier run still owes are written out and the console
// units are set up afresh, so that every run starts from the same state.
void reset_console(FuzzConsole& console) {
  console.input = nullptr;
  console.input_size = 0;
  console.position = 0;
  console.install();
  begin_write(default_output_unit, "()", 2, nullptr, 0, write_error_return);
  end_statement();
}

}  // namespace
}  // namespace recio::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace recio::fuzzing;
  if (size < header_size) return 0;
  FuzzConsole& console = FuzzConsole::current();
  reset_console(console);
  Setting setting;
  setting.mode = data[0];
  setting.items = data[1] % (max_items_per_statement + 1);
  setting.kinds = data[2];
  setting.unit = setting.has(mode_bit::unit_five) ? 5 : recio::default_input_unit;
  setting.non_advancing = setting.has(mode_bit::non_advancing);
  console.input_terminal = setting.has(mode_bit::input_terminal);
  console.output_terminal = setting.has(mode_bit::output_terminal);
  console.chunk_size = data[3];
  console.install();
  if (setting.has(mode_bit::value_check)) {
    check_typed_values(setting, data + header_size, size - header_size, console);
  } else {
    console.input = data + header_size;
    console.input_size = size - header_size;
    console.position = 0;
    run_free_statements(setting, console.input_size, true, [&] {
      if (setting.has(mode_bit::prompt)) write_prompt();
    });
  }
  console.input = nullptr;
  return 0;
}
