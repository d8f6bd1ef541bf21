// Reads texts of every finite 4-byte real pattern through the statement calls of a program,
// with its floating-point traps armed: list-directed READ statements of 4096 values, whose
// values are compared with what the general conversion (convert_real_prefix) makes of each
// text. The texts of each value: its list-directed text, its F16.6 field, the list-directed
// text with three zeros after its digits, without its exponent, and the list-directed text
// of the same value as an 8-byte real.
// Each text is read in three layouts:
// - side by side in one record of an internal file, each followed by a blank or a comma and
//   0 to 7 blanks more (the usual real read where it lies, with room to spare);
// - one text to a record of 34 columns of an internal file (the short reader that looks for
//   the record's end, and the general scanner from one record to the next);
// - lines of five texts, each followed by 1 to 3 blanks but the last, in a sequential file
//   (the usual real read where it lies in the unit's block, and its line ends).
// Usage: recio-exhaustive-list-reading [processes] [first_pattern_hex] [last_pattern_hex] [route ...]

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "recio/edit/field_editors.h"
#include "recio/edit/list_fields.h"
#include "recio/edit/number_conversion.h"
#include "tests/exhaustive/rewritten_file.h"
#include "tests/exhaustive/statement_shards.h"

namespace {

using recio::exhaustive::shard_check;

constexpr int chunk = 4096;  // values of one statement
constexpr int text_kinds = 5;
constexpr int text_room = 32;  // columns of a text: the longest is 23 characters
constexpr int own_record_columns = 34;
constexpr int texts_per_line = 5;

enum class Layout : uint8_t { side_by_side, own_records, file_lines };
constexpr int layout_count = 3;
constexpr const char* kind_names[text_kinds] = {"list", "F16.6", "trailing-zeros", "no-exponent", "8-byte-list"};
constexpr const char* layout_names[layout_count] = {"side-by-side", "own-records", "file-lines"};

std::vector<std::string> route_names() {
  std::vector<std::string> names;
  for (const char* layout : layout_names) {
    for (const char* kind : kind_names) names.push_back(std::string(kind) + ":" + layout);
  }
  return names;
}

const std::vector<std::string> routes = route_names();

const recio::RealEditing f16_6{recio::RealDescriptor::fixed, 16, 6, 2, 0, false, 'E'};

// The texts of one value; an empty text (an F16.6 field of asterisks) is not read.
struct ValueTexts {
  char chars[text_kinds][text_room];
  int lengths[text_kinds];
};

// The digits of a list-directed text end before its exponent letter, or at its end.
int digits_end(const char* text, int length) {
  const void* letter = std::memchr(text, 'E', static_cast<size_t>(length));
  return letter == nullptr ? length : static_cast<int>(static_cast<const char*>(letter) - text);
}

void make_texts(float value, ValueTexts& texts) {
  char* list = texts.chars[0];
  const int list_length = recio::list_real_text(value, list);
  texts.lengths[0] = list_length;
  recio::FieldText fixed;
  recio::edit_real(value, f16_6, fixed);
  const recio::PlacedField placed = recio::place_field(fixed, f16_6.w);
  // The field without its justifying blanks, none for asterisks.
  const bool fits = placed.chars != nullptr && placed.chars[0] != '*';
  texts.lengths[1] = fits ? placed.length : 0;
  if (fits) std::memcpy(texts.chars[1], placed.chars, static_cast<size_t>(placed.length));
  const int mantissa = digits_end(list, list_length);
  std::memcpy(texts.chars[2], list, static_cast<size_t>(mantissa));
  std::memcpy(texts.chars[2] + mantissa, "000", 3);
  std::memcpy(texts.chars[2] + mantissa + 3, list + mantissa, static_cast<size_t>(list_length - mantissa));
  texts.lengths[2] = list_length + 3;
  std::memcpy(texts.chars[3], list, static_cast<size_t>(mantissa));
  texts.lengths[3] = mantissa;
  texts.lengths[4] = recio::list_real_text(static_cast<double>(value), texts.chars[4]);
}

// The values the general conversion makes of the texts; false where it fails, which no text
// of a finite value may.
bool general_value(const char* text, int length, float& value) {
  recio::RealConversion conversion;
  const char* const stop = recio::convert_real_prefix(text, text + length, conversion);
  value = conversion.value;
  return stop == text + length && conversion.error == 0;
}

// The file of the file layout.
constexpr int32_t file_unit = 20;
recio::exhaustive::RewrittenFile file(file_unit, "recio-exhaustive-list-reading");

void check_block(uint64_t begin, uint64_t end) {
  static std::vector<ValueTexts> texts(chunk);
  static std::vector<uint32_t> patterns(chunk);
  static std::string text;
  static size_t starts[chunk];
  static int taken[chunk];
  float expected[chunk];
  float read[chunk];
  for (uint64_t first = begin; first < end; first += chunk) {
    const uint64_t last = std::min<uint64_t>(first + chunk, end);
    // Only finite values have texts that read back.
    int count = 0;
    for (uint64_t pattern = first; pattern < last; ++pattern) {
      if ((pattern & 0x7F800000) == 0x7F800000) continue;
      patterns[static_cast<size_t>(count)] = static_cast<uint32_t>(pattern);
      make_texts(std::bit_cast<float>(static_cast<uint32_t>(pattern)), texts[static_cast<size_t>(count)]);
      ++count;
    }
    if (count == 0) continue;
    for (int route = 0; route < layout_count * text_kinds; ++route) {
      if (!shard_check.chosen[static_cast<size_t>(route)]) continue;
      const int kind = route % text_kinds;
      const Layout layout = static_cast<Layout>(route / text_kinds);
      const char* const name = routes[static_cast<size_t>(route)].c_str();
      text.clear();
      int values = 0;
      for (int i = 0; i < count; ++i) {
        const ValueTexts& value_texts = texts[static_cast<size_t>(i)];
        const int length = value_texts.lengths[kind];
        if (length == 0) continue;
        const uint32_t pattern = patterns[static_cast<size_t>(i)];
        starts[values] = text.size();
        text.append(value_texts.chars[kind], static_cast<size_t>(length));
        if (!general_value(text.data() + starts[values], length, expected[values])) {
          shard_check.mismatch(pattern, name, text.data() + starts[values], static_cast<size_t>(length),
                               "(the general conversion fails)", 30);
        }
        switch (layout) {
          case Layout::side_by_side:
            text += (pattern & 1) != 0 ? ',' : ' ';
            text.append(pattern >> 1 & 7, ' ');
            break;
          case Layout::own_records:
            text.append(static_cast<size_t>(own_record_columns - length), ' ');
            break;
          case Layout::file_lines:
            if ((values + 1) % texts_per_line == 0) {
              text += "\r\n";
            } else {
              text.append(1 + (pattern >> 1) % 3, ' ');
            }
            break;
        }
        taken[values++] = i;
      }
      if (values == 0) continue;  // F16.6 fields of asterisks only
      shard_check.in_progress = {name, first, last - 1};
      if (layout == Layout::file_lines) {
        if (values % texts_per_line != 0) text += "\r\n";
        file.refill(text);
        recio::begin_read(file_unit, nullptr, 0, nullptr, 0, nullptr, 0);
      } else if (layout == Layout::side_by_side) {
        recio::begin_read_internal(text.data(), static_cast<int32_t>(text.size()), 1, nullptr, 0, 0);
      } else {
        recio::begin_read_internal(text.data(), own_record_columns, values, nullptr, 0, 0);
      }
      for (int v = 0; v < values; ++v) recio::get_real(&read[v]);
      recio::end_statement();
      ++shard_check.counts->taken;
      for (int v = 0; v < values; ++v) {
        if (std::bit_cast<uint32_t>(read[v]) == std::bit_cast<uint32_t>(expected[v])) continue;
        const int length = texts[static_cast<size_t>(taken[v])].lengths[kind];
        const std::string got = "value " + std::to_string(std::bit_cast<uint32_t>(read[v])) + " of \"" +
                                text.substr(starts[v], static_cast<size_t>(length)) + "\"";
        const std::string reference = "value " + std::to_string(std::bit_cast<uint32_t>(expected[v]));
        shard_check.mismatch(patterns[static_cast<size_t>(taken[v])], name, got.data(), got.size(), reference.data(),
                             reference.size());
      }
    }
  }
}

}  // namespace

int program_main() {
  recio::exhaustive::check_handed_blocks(check_block);
  file.disconnect();
  return 0;
}

int main(int argc, char** argv) {
  return recio::exhaustive::run_shard_check(argc, argv, routes, "statements made");
}
