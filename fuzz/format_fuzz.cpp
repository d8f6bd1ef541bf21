// Format specifications from arbitrary bytes: compiled, then interpreted over a few items.
//
//   byte 0  bit 0 standard output is a terminal, bit 1 ADVANCE='NO', bit 2 the format is
//           given NUL-terminated (length -1), bit 3 unit 6 instead of unit *, bit 4 repeat
//           values of 4 bytes each instead of 1 (signed)
//   byte 1  item count (modulo 13)
//   then    the repeat values, then 9 bytes per item (kind, 8 value bytes), then the format
//
// Checked: compile_format reads nothing beyond the length it is given (the text lies in a
// block of exactly that size) and depends on nothing beyond it; the compiled list is well
// formed (one closing entry, last; literals inside the pool; groups balanced and at most 16
// deep; a reversion point inside the list); and the formatted write of the items returns 0
// or an error number of format faults, item mismatches or output.

#include <cstdint>
#include <cstring>
#include <memory>

#include "fuzz/fuzz_console.h"
#include "fuzz/fuzz_target.h"
#include "recio/edit/format_compile.h"
#include "recio/recio.h"

namespace recio::fuzzing {
namespace {

constexpr size_t header_size = 2;
constexpr int repeat_value_count = 8;
constexpr int max_items = 12;
constexpr size_t item_bytes = 9;
constexpr size_t max_text_length = 8;
// Enough for a few thousand console lines; a format writing more fails as on a full disk.
constexpr size_t output_budget = 1 << 20;

namespace mode_bit {
constexpr uint8_t output_terminal = 1;
constexpr uint8_t non_advancing = 2;
constexpr uint8_t nul_terminated = 4;
constexpr uint8_t unit_six = 8;
constexpr uint8_t wide_repeat_values = 16;
}  // namespace mode_bit

// Takes bytes from the front of the data; past its end every byte is 0.
class DataReader {
 public:
  DataReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t byte() { return position_ < size_ ? data_[position_++] : 0; }
  void copy(void* out, size_t n) {
    auto* bytes = static_cast<uint8_t*>(out);
    for (size_t i = 0; i < n; ++i) bytes[i] = byte();
  }
  const uint8_t* rest() const { return data_ + std::min(position_, size_); }
  size_t rest_size() const { return size_ - std::min(position_, size_); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

bool is_expected_code(int32_t code) {
  static constexpr int32_t codes[] = {0,    6205, 6206, 6207, 6208, 6421, 6422, 6423, 6971, 6972, 6980,
                                      6981, 6982, 6983, 6984, 6986, 6987, 6988, 6989, 6990, 6991};
  for (int32_t expected : codes) {
    if (code == expected) return true;
  }
  return false;
}

bool is_compile_fault(int32_t number) {
  return number == 6971 || number == 6972 || (number >= 6980 && number <= 6991 && number != 6985);
}

bool same_entries(const CompiledFormat& a, const CompiledFormat& b) {
  if (a.entries.size() != b.entries.size() || a.pool != b.pool) return false;
  for (size_t i = 0; i < a.entries.size(); ++i) {
    const FormatEntry& x = a.entries[i];
    const FormatEntry& y = b.entries[i];
    if (x.kind != y.kind || x.repeat != y.repeat || x.w != y.w || x.d != y.d || x.e != y.e || x.flags != y.flags) {
      return false;
    }
  }
  return true;
}

void check_well_formed(const CompiledFormat& format) {
  const size_t count = format.entries.size();
  if (count == 0) property_failed("a format compiled into no entry");
  int depth = 0;
  for (size_t i = 0; i < count; ++i) {
    const FormatEntry& entry = format.entries[i];
    const bool closing = entry.kind == FormatEntryKind::end_of_format || entry.kind == FormatEntryKind::error;
    if (closing != (i + 1 == count)) property_failed("the end of format or error entry is not the last");
    switch (entry.kind) {
      case FormatEntryKind::literal:
        if (entry.w < 0 || literal_length(entry) < 0 ||
            int64_t{entry.w} + literal_length(entry) > static_cast<int64_t>(format.pool.size())) {
          property_failed("a literal lies outside the pool");
        }
        break;
      case FormatEntryKind::group_start:
        if (++depth > max_group_depth) property_failed("groups nest deeper than allowed");
        break;
      case FormatEntryKind::group_end:
        if (--depth < 0) property_failed("a group ends that was not started");
        break;
      case FormatEntryKind::end_of_format: {
        const int32_t point = reversion_point(entry);
        if (depth != 0) property_failed("the format ends inside a group");
        if (point != no_reversion_point && (point < 0 || static_cast<size_t>(point) >= i)) {
          property_failed("the reversion point lies outside the list");
        }
        break;
      }
      case FormatEntryKind::error:
        if (!is_compile_fault(error_number(entry))) property_failed("an unknown compile fault");
        break;
      default:
        break;
    }
  }
}

// The format text compiled from a block of exactly its length, and again with bytes after
// it that would change the result if they were read.
void check_compile(const uint8_t* text, size_t length, bool nul_terminated) {
  const size_t block_size = nul_terminated ? length + 1 : length;
  std::unique_ptr<char[]> exact(new char[block_size]);
  if (length > 0) std::memcpy(exact.get(), text, length);
  if (nul_terminated) exact[length] = '\0';
  const int32_t given_length = nul_terminated ? -1 : static_cast<int32_t>(length);
  CompiledFormat compiled;
  compile_format(exact.get(), given_length, compiled);
  check_well_formed(compiled);

  // Up to the first NUL, the text is the same as the one given with that length.
  const size_t text_length = nul_terminated ? std::strlen(exact.get()) : length;
  static constexpr char tail[] = ")I3'(\"";
  std::unique_ptr<char[]> longer(new char[text_length + sizeof tail]);
  if (text_length > 0) std::memcpy(longer.get(), text, text_length);
  std::memcpy(longer.get() + text_length, tail, sizeof tail);
  CompiledFormat with_tail;
  compile_format(longer.get(), static_cast<int32_t>(text_length), with_tail);
  if (!same_entries(compiled, with_tail)) property_failed("compiling depends on bytes past the length");
}

void put_item(DataReader& data) {
  const uint8_t kind = data.byte();
  uint8_t bytes[8];
  data.copy(bytes, sizeof bytes);
  int32_t integer;
  float reals[2];
  double real;
  std::memcpy(&integer, bytes, sizeof integer);
  std::memcpy(reals, bytes, sizeof reals);
  std::memcpy(&real, bytes, sizeof real);
  switch (kind % 10) {
    case 0: put_integer(integer); break;
    case 1: put_integer1(static_cast<int8_t>(bytes[0])); break;
    case 2: put_integer2(static_cast<int16_t>(integer)); break;
    case 3: put_logical(integer); break;
    case 4: put_real(reals[0]); break;
    case 5: put_double(real); break;
    case 6: put_complex(reals[0], reals[1]); break;
    case 7: put_double_complex(real, -real); break;
    case 8: put_text(reinterpret_cast<const char*>(bytes), static_cast<int32_t>((kind / 10) % (max_text_length + 1))); break;
    default: put_text(nullptr, -1); break;
  }
}

void set_repeat_values_from(DataReader& data, bool wide) {
  int32_t values[repeat_value_count];
  for (int32_t& value : values) {
    if (wide) {
      data.copy(&value, sizeof value);
    } else {
      value = static_cast<int8_t>(data.byte());
    }
  }
  set_repeat_values(values, repeat_value_count);
}

}  // namespace
}  // namespace recio::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace recio;
  using namespace recio::fuzzing;
  if (size < header_size) return 0;
  const uint8_t mode = data[0];
  const int items = data[1] % (max_items + 1);
  FuzzConsole& console = FuzzConsole::current();
  console.output_terminal = (mode & mode_bit::output_terminal) != 0;
  console.output_budget = SIZE_MAX;
  console.install();
  // Blanks a keep-open statement of an earlier run still owes are written out first.
  begin_write(default_output_unit, "()", 2, nullptr, 0, write_error_return);
  end_statement();
  console.install();
  console.output_budget = output_budget;

  DataReader reader(data + header_size, size - header_size);
  set_repeat_values_from(reader, (mode & mode_bit::wide_repeat_values) != 0);
  DataReader item_data(reader.rest(), std::min(reader.rest_size(), items * item_bytes));
  DataReader format_data(reader.rest() + std::min(reader.rest_size(), items * item_bytes),
                         reader.rest_size() - std::min(reader.rest_size(), items * item_bytes));
  const uint8_t* text = format_data.rest();
  const size_t length = format_data.rest_size();
  const bool nul_terminated = (mode & mode_bit::nul_terminated) != 0;
  check_compile(text, length, nul_terminated);

  // The statement's format lies in a block of its exact size too.
  const size_t block_size = nul_terminated ? length + 1 : length;
  std::unique_ptr<char[]> format(new char[block_size]);
  if (length > 0) std::memcpy(format.get(), text, length);
  if (nul_terminated) format[length] = '\0';
  const int32_t unit = (mode & mode_bit::unit_six) != 0 ? 6 : default_output_unit;
  const char* advance = (mode & mode_bit::non_advancing) != 0 ? "NO" : nullptr;
  begin_write(unit, format.get(), nul_terminated ? -1 : static_cast<int32_t>(length), advance,
              advance != nullptr ? 2 : 0, write_error_return);
  for (int i = 0; i < items; ++i) put_item(item_data);
  const int32_t code = end_statement();
  if (!is_expected_code(code)) property_failed("a formatted write returned an unknown code");
  return 0;
}
