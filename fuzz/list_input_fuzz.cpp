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
// Free statements: input statements run until the input ends; every call must return 0,
// -1 or an error number of list-directed input, and every real stored must be finite.
//
// Value check: the rest is cut at blanks into value texts, stripped of the characters that
// separate or quote values, and typed joined by a separator the data chooses. One statement
// reads them all; each item must get what convert_integer or convert_real gives for its
// text, bit for bit, or the statement must stop with the conversion's error.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_console.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/list_value_check.h"
#include "recio/recio.h"

namespace recio::fuzzing {
namespace {

constexpr size_t header_size = 4;
constexpr int max_items_per_statement = 8;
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

struct Setting {
  uint8_t mode = 0;
  int items = 0;
  uint8_t kinds = 0;
  bool has(uint8_t bit) const { return (mode & bit) != 0; }
  bool item_is_real(int statement, int item) const {
    return ((kinds >> ((statement + item) % 8)) & 1) != 0;
  }
};

void write_prompt() {
  static constexpr char prompt_text[] = "Unesi";
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, write_error_return);
  put_text(prompt_text, 5);
  if (end_statement() != 0) property_failed("a prompt failed");
}

int32_t begin_input(const Setting& setting, int32_t* size) {
  const int32_t unit = setting.has(mode_bit::unit_five) ? 5 : default_input_unit;
  const int32_t flags = read_end_return | read_error_return;
  if (setting.has(mode_bit::non_advancing)) return begin_read(unit, nullptr, 0, "NO", 2, size, flags);
  return begin_read(unit, nullptr, 0, nullptr, 0, nullptr, flags);
}

// ---- Free statements ----

void run_free_statements(const Setting& setting, size_t input_size) {
  int items = setting.items;
  // A non-advancing statement without items would consume nothing.
  if (setting.has(mode_bit::non_advancing) && items == 0) items = 1;
  // Every statement consumes at least one byte, or the line end supplied after the last line.
  const size_t statement_limit = input_size + 4;
  for (size_t statement = 0;; ++statement) {
    if (statement > statement_limit) property_failed("input statements stopped consuming input");
    if (setting.has(mode_bit::prompt)) write_prompt();
    int32_t size = 0;
    int32_t code = begin_input(setting, &size);
    code = read_chosen_items(setting, statement, items, code);
    int32_t ended = end_statement();
    code = code != 0 ? code : ended;
    if (!is_expected_list_input_code(code)) property_failed("an input statement returned an unknown code");
    if (code == -1 || code == 6405) return;
  }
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

void check_values(Setting setting, const uint8_t* data, size_t size, FuzzConsole& console) {
  if (size == 0) return;
  std::vector<std::string> texts = value_texts(data + 1, size - 1);
  if (texts.empty()) return;
  const std::string typed = typed_values(texts, data[0]);
  // A typed line longer than the console's is a different error; such input goes redirected.
  if (longest_line_length(typed) > console_line_capacity) console.input_terminal = false;
  console.input = reinterpret_cast<const uint8_t*>(typed.data());
  console.input_size = typed.size();
  console.position = 0;
  setting.mode &= static_cast<uint8_t>(~mode_bit::non_advancing);
  console.install();

  if (begin_input(setting, nullptr) != 0) property_failed("begin_read failed");
  for (size_t i = 0; i < texts.size(); ++i) {
    if (read_checked_item(setting.item_is_real(0, static_cast<int>(i)), texts[i]) != 0) break;
  }
  int32_t ended = end_statement();
  if (ended != 0 && !is_expected_list_input_code(ended)) property_failed("end_statement returned an unknown code");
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
  console.input_terminal = setting.has(mode_bit::input_terminal);
  console.output_terminal = setting.has(mode_bit::output_terminal);
  console.chunk_size = data[3];
  console.install();
  if (setting.has(mode_bit::value_check)) {
    check_values(setting, data + header_size, size - header_size, console);
  } else {
    console.input = data + header_size;
    console.input_size = size - header_size;
    console.position = 0;
    run_free_statements(setting, console.input_size);
  }
  console.input = nullptr;
  return 0;
}
