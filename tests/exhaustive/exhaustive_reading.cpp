// Reads texts of all 2^32 four-byte real patterns through the short readers of list-directed
// input (read_short_real_24_readable, read_short_real, and convert_real, which uses the second
// for short texts) and through the general conversion (convert_real_prefix), and compares
// where each stops and the value.
// The texts of each value: its list-directed text, its F16.6 field, the list-directed text
// with three zeros after its digits, without its exponent, and the list-directed text of the
// same value as an 8-byte real (16 digits, three exponent digits).
// Usage: recio-exhaustive-reading [threads] [first_pattern_hex] [last_pattern_hex]

#include <algorithm>
#include <atomic>
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>

#include "recio/edit/fast_routes/exact_real_text.h"
#include "recio/edit/fast_routes/exact_real_text_24_readable.h"
#include "recio/edit/field_editors.h"
#include "recio/edit/list_fields.h"
#include "recio/edit/number_conversion.h"
#include "tests/exhaustive/pattern_blocks.h"

namespace {

constexpr int max_reported_mismatches = 20;
constexpr int text_kinds = 5;
constexpr const char* kind_names[text_kinds] = {"list", "F16.6", "trailing zeros", "no exponent", "8-byte list"};
// Room after each text: the blanks a record holds after a value.
constexpr int room = 24;
static_assert(room + 1 >= recio::short_real_readable, "the reader with room reads only the text's buffer");

const recio::RealEditing f16_6{recio::RealDescriptor::fixed, 16, 6, 2, 0, false, 'E'};

std::atomic<uint64_t> mismatches{0};
std::atomic<uint64_t> short_taken[text_kinds];
std::atomic<uint64_t> room_taken[text_kinds];

void report(uint64_t pattern, std::string_view text, const char* what) {
  if (mismatches > max_reported_mismatches) return;
  std::lock_guard<std::mutex> guard(recio::exhaustive::output_lock());
  std::printf("mismatch at %08" PRIX64 ": \"%.*s\": %s\n", pattern, static_cast<int>(text.size()), text.data(), what);
}

bool same_bits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

bool ends_a_value(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n'; }

// One text, followed by a separator and blanks: the short readers, when they take the text
// (the one with room when its stop ends a value), and convert_real on the text alone,
// against the general conversion.
bool check_text(uint64_t pattern, std::string_view text, char separator, bool& taken, bool& taken_in_room) {
  char buffer[recio::edit_buffer_size + room + 1];
  std::memcpy(buffer, text.data(), text.size());
  std::memset(buffer + text.size(), ' ', room + 1);
  buffer[text.size()] = separator;
  const char* const end = buffer + text.size() + room + 1;
  recio::RealConversion general;
  const char* const general_stop = recio::convert_real_prefix(buffer, end, general);
  if (general_stop != buffer + text.size()) {
    report(pattern, text, "the general conversion does not read the whole text");
    return false;
  }
  float value = 0;
  const char* const short_stop = recio::read_short_real(buffer, end, value);
  taken = short_stop != nullptr;
  bool same = true;
  if (taken && (short_stop != general_stop || general.error != 0 || !same_bits(value, general.value))) {
    report(pattern, text, "the short reader differs");
    same = false;
  }
  float room_value = 0;
  const char* const room_stop = recio::read_short_real_24_readable(buffer, room_value);
  taken_in_room = room_stop != nullptr && ends_a_value(*room_stop);
  if (taken_in_room && (room_stop != general_stop || general.error != 0 || !same_bits(room_value, general.value))) {
    report(pattern, text, "the short reader with room differs");
    same = false;
  }
  const recio::RealConversion whole = recio::convert_real(text.data(), static_cast<int>(text.size()));
  if (whole.error != general.error || !same_bits(whole.value, general.value)) {
    report(pattern, text, "convert_real differs");
    same = false;
  }
  return same;
}

// The digits of a list-directed text end before its exponent letter, or at its end.
size_t digits_end(std::string_view text) {
  const size_t letter = text.find('E');
  return letter == std::string_view::npos ? text.size() : letter;
}

void check_block(uint64_t begin, uint64_t end) {
  char list_text[recio::list_field_capacity];
  char wide_text[recio::list_field_capacity];
  char zeros_text[recio::list_field_capacity + 3];
  recio::FieldText fixed;
  uint64_t local_mismatches = 0;
  uint64_t local_taken[text_kinds] = {};
  uint64_t local_room_taken[text_kinds] = {};
  for (uint64_t pattern = begin; pattern < end; ++pattern) {
    const float value = std::bit_cast<float>(static_cast<uint32_t>(pattern));
    if (!std::isfinite(value)) continue;
    const std::string_view list(list_text, static_cast<size_t>(recio::list_real_text(value, list_text)));
    recio::edit_real(value, f16_6, fixed);
    std::string_view fixed_text(fixed.chars, static_cast<size_t>(fixed.length));
    fixed_text.remove_prefix(std::min(fixed_text.find_first_not_of(' '), fixed_text.size()));
    const size_t mantissa = digits_end(list);
    std::memcpy(zeros_text, list.data(), mantissa);
    std::memcpy(zeros_text + mantissa, "000", 3);
    std::memcpy(zeros_text + mantissa + 3, list.data() + mantissa, list.size() - mantissa);
    const std::string_view texts[text_kinds] = {
        list,
        fixed.overflow == recio::FieldOverflow::none ? fixed_text : std::string_view(),
        std::string_view(zeros_text, list.size() + 3),
        list.substr(0, mantissa),
        std::string_view(wide_text, static_cast<size_t>(recio::list_real_text(static_cast<double>(value), wide_text))),
    };
    static constexpr char separators[] = {' ', ',', '\r', '\n', '/'};
    for (int kind = 0; kind < text_kinds; ++kind) {
      if (texts[kind].empty()) continue;
      bool taken = false;
      bool taken_in_room = false;
      if (!check_text(pattern, texts[kind], separators[(pattern + static_cast<uint64_t>(kind)) % 5], taken,
                      taken_in_room))
        ++local_mismatches;
      local_taken[kind] += taken ? 1 : 0;
      local_room_taken[kind] += taken_in_room ? 1 : 0;
    }
  }
  mismatches += local_mismatches;
  for (int kind = 0; kind < text_kinds; ++kind) {
    short_taken[kind] += local_taken[kind];
    room_taken[kind] += local_room_taken[kind];
  }
}

}  // namespace

int main(int argc, char** argv) {
  recio::exhaustive::PatternRange range;
  if (!recio::exhaustive::parse_pattern_range(argc, argv, range)) return 2;
  const uint64_t checked = recio::exhaustive::check_pattern_blocks(range, mismatches, check_block);
  std::printf("done: %" PRIu64 " patterns checked, %" PRIu64 " mismatches; texts the short reader took:", checked,
              mismatches.load());
  for (int kind = 0; kind < text_kinds; ++kind) std::printf(" %s %" PRIu64 ";", kind_names[kind], short_taken[kind].load());
  std::printf(" the reader with room:");
  for (int kind = 0; kind < text_kinds; ++kind) std::printf(" %s %" PRIu64 ";", kind_names[kind], room_taken[kind].load());
  std::printf("\n");
  return mismatches == 0 ? 0 : 1;
}
