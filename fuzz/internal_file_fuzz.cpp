// Internal files from arbitrary bytes: records read under a format (or list-directed) into
// items of every kind, then the values written back under the same format.
//
//   byte 0  record length (1 to 40)
//   byte 1  record count (0 to 5)
//   byte 2  item count (0 to 8)
//   byte 3  bit 0 list-directed instead of the format; bit 1 value check (below)
//   then    one kind byte per item, a format length byte, the format, and the records
//           (blanks where the data ends first)
//
// Checked: nothing before or after the file, the format or any item is read or written (each
// lies in a block of exactly its size, or between guard bytes that must stay as they were);
// every call returns 0, -1 or a number of the errors that reading, formats and internal files
// raise; no report is written.
//
// Value check: the items are 4-byte integers read from the first record under (8Iw), w from
// the kind byte of the first item (1 to 12); each must get the integer its w columns denote
// (blanks dropped; columns past the record's end absent; a CR or LF is a character of the
// record like any other), or the statement must stop there with 6101 (not an integer) or 6100
// (beyond the range).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/fuzz_console.h"
#include "fuzz/fuzz_target.h"
#include "recio/recio.h"

namespace recio::fuzzing {
namespace {

constexpr size_t header_size = 4;
constexpr int max_items = 8;
constexpr int max_text = 12;
constexpr size_t guard = 8;
constexpr uint8_t guard_byte = 0xA5;

bool is_expected_code(int32_t code) {
  if (code == 0 || code == -1) return true;
  if (code >= 6100 && code <= 6104) return true;
  if (code >= 6205 && code <= 6208) return true;
  if (code == 6302 || code == 6303 || code == 6423) return true;
  if (code >= 6501 && code <= 6522 && code != 6505 && code != 6506 && code != 6507 &&
      code != 6508 && code != 6510) {
    return true;
  }
  return code == 6971 || code == 6972 || (code >= 6980 && code <= 6991);
}

void expect(int32_t code) {
  if (!is_expected_code(code)) property_failed("a call returned an unknown code");
}

// One item's storage between guard bytes.
struct Item {
  uint8_t kind = 0;
  int32_t text_length = 0;
  unsigned char block[guard + 16 + max_text + guard];
  unsigned char* storage() { return block + guard; }
};

int32_t storage_size(const Item& item) {
  switch (item.kind % 11) {
    case 0:
    case 4: return 4;
    case 1:
    case 5: return 1;
    case 2:
    case 6: return 2;
    case 3: return 4;
    case 7: return 8;
    case 8: return 8;
    case 9: return 16;
    default: return item.text_length;
  }
}

int32_t get_item(Item& item) {
  unsigned char* p = item.storage();
  switch (item.kind % 11) {
    case 0: return get_integer(reinterpret_cast<int32_t*>(p));
    case 1: return get_integer1(reinterpret_cast<int8_t*>(p));
    case 2: return get_integer2(reinterpret_cast<int16_t*>(p));
    case 3: return get_real(reinterpret_cast<float*>(p));
    case 4: return get_logical(reinterpret_cast<int32_t*>(p));
    case 5: return get_logical(reinterpret_cast<int8_t*>(p));
    case 6: return get_logical(reinterpret_cast<int16_t*>(p));
    case 7: return get_double(reinterpret_cast<double*>(p));
    case 8: return get_complex(reinterpret_cast<float*>(p));
    case 9: return get_double_complex(reinterpret_cast<double*>(p));
    default: return get_text(reinterpret_cast<char*>(p), item.text_length);
  }
}

template <typename T>
T value_of(const Item& item, int offset = 0) {
  T value;
  std::memcpy(&value, item.block + guard + offset, sizeof value);
  return value;
}

int32_t put_item(const Item& item) {
  switch (item.kind % 11) {
    case 0: return put_integer(value_of<int32_t>(item));
    case 1: return put_integer1(value_of<int8_t>(item));
    case 2: return put_integer2(value_of<int16_t>(item));
    case 3: return put_real(value_of<float>(item));
    case 4: return put_logical(value_of<int32_t>(item));
    case 5: return put_logical(value_of<int8_t>(item));
    case 6: return put_logical(value_of<int16_t>(item));
    case 7: return put_double(value_of<double>(item));
    case 8: return put_complex(value_of<float>(item), value_of<float>(item, 4));
    case 9: return put_double_complex(value_of<double>(item), value_of<double>(item, 8));
    default: return put_text(reinterpret_cast<const char*>(item.block + guard), item.text_length);
  }
}

void check_guards(const Item& item) {
  const size_t end = guard + static_cast<size_t>(storage_size(item));
  for (size_t i = 0; i < sizeof item.block; ++i) {
    if ((i < guard || i >= end) && item.block[i] != guard_byte)
      property_failed("an item's neighbour was written");
  }
}

// The value of a field of an I descriptor read independently: 0 and the value, 6101 or 6100.
struct ExpectedInteger {
  int32_t code;
  long long value;
};

ExpectedInteger expected_integer(const char* field, size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) {
    if (field[i] != ' ') text += field[i];
  }
  size_t pos = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (text.find_first_not_of("0123456789", pos) != std::string::npos) return {6101, 0};
  const size_t first = text.find_first_not_of('0', pos);
  const std::string digits = first == std::string::npos ? "" : text.substr(first);
  if (digits.size() > 10) return {6100, 0};
  long long value = digits.empty() ? 0 : std::stoll(digits);
  if (pos == 1 && text[0] == '-') value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return {6100, 0};
  return {0, value};
}

void check_integer_columns(const char* file, int32_t record_length, int32_t record_count, int items,
                           int width) {
  const std::string format = "(8I" + std::to_string(width) + ")";
  const int32_t begun =
      begin_read_internal(file, record_length, record_count, format.data(),
                          static_cast<int32_t>(format.size()), read_end_return | read_error_return);
  // The record is its record_length characters, a CR or LF among them included.
  const int64_t characters = record_count > 0 ? record_length : 0;
  for (int i = 0; i < items && begun == 0; ++i) {
    int32_t value = 7;
    const int32_t code = get_integer(&value);
    const int64_t from = int64_t{i} * width;
    const int64_t held = std::clamp<int64_t>(characters - from, 0, width);
    const ExpectedInteger expected =
        record_count == 0 ? ExpectedInteger{-1, 7}
                          : expected_integer(file + std::min<int64_t>(from, characters),
                                             static_cast<size_t>(held));
    if (code != expected.code) property_failed("an I field gave another code than its columns");
    if (code != 0) break;
    if (value != expected.value) property_failed("an I field read differs from its columns");
  }
  end_statement();
}

}  // namespace
}  // namespace recio::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace recio;
  using namespace recio::fuzzing;
  if (size < header_size) return 0;
  const int32_t record_length = 1 + data[0] % 40;
  const int32_t record_count = data[1] % 6;
  const int items = data[2] % (max_items + 1);
  const bool list_directed = (data[3] & 1) != 0;
  size_t position = header_size;
  auto byte = [&]() -> uint8_t { return position < size ? data[position++] : 0; };

  Item item_list[max_items];
  for (int i = 0; i < items; ++i) {
    Item& item = item_list[i];
    item.kind = byte();
    item.text_length = (item.kind / 11) % (max_text + 1);
    std::memset(item.block, guard_byte, sizeof item.block);
  }
  const size_t format_length = std::min<size_t>(byte(), size - std::min(position, size));
  std::unique_ptr<char[]> format(new char[format_length + 1]);
  if (format_length > 0) std::memcpy(format.get(), data + position, format_length);
  position += format_length;

  const size_t file_size = static_cast<size_t>(record_length) * static_cast<size_t>(record_count);
  std::unique_ptr<char[]> file(new char[file_size + 1]);
  for (size_t i = 0; i < file_size; ++i)
    file[i] = position + i < size ? static_cast<char>(data[position + i]) : ' ';

  FuzzConsole& console = FuzzConsole::current();
  console.install();
  if ((data[3] & 2) != 0) {
    check_integer_columns(file.get(), record_length, record_count, items,
                          1 + item_list[0].kind % 12);
    return 0;
  }
  const char* given_format = list_directed ? nullptr : format.get();
  const int32_t given_length = list_directed ? 0 : static_cast<int32_t>(format_length);

  int32_t code = begin_read_internal(file.get(), record_length, record_count, given_format,
                                     given_length, read_end_return | read_error_return);
  expect(code);
  for (int i = 0; i < items; ++i) expect(get_item(item_list[i]));
  expect(end_statement());
  for (int i = 0; i < items; ++i) check_guards(item_list[i]);

  // The values back into a file of the same shape; writing may fail, never outside it.
  std::unique_ptr<char[]> out(new char[file_size + 1]);
  expect(begin_write_internal(out.get(), record_length, record_count, given_format, given_length,
                              write_error_return));
  for (int i = 0; i < items; ++i) expect(put_item(item_list[i]));
  expect(end_statement());
  return 0;
}
