// Formatted input fields from arbitrary bytes: one field text read under every kind of data
// edit descriptor, each value checked against an independent reading of the same text.
//
//   byte 0  d (modulo 40)
//   byte 1  the scale factor k (signed)
//   byte 2  bit 0 BZ instead of BN, bits 1-3 the item's bytes for Z, O, B (1 to 8)
//   then    the field
//
// Checked: the field lies in a block of exactly its size (nothing past it is read); the
// character target of the field is written only inside its length; an I field's value is the
// one its digits denote; a real field with only a sign, digits and a point denotes the value
// strtod gives for it scaled by 10^-d (no point) and 10^-k, and its 4-byte value is the 8-byte
// value rounded; an L field's value is its first letter after blanks and a point; a Z field
// of up to 16 digits is the number strtoull reads.

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/fuzz_console.h"
#include "fuzz/fuzz_target.h"
#include "recio/edit/field_readers.h"

namespace recio::fuzzing {
namespace {

constexpr size_t header_size = 3;
constexpr double largest_to_4_byte = 0x1.fffffe0000001p+127;

// The field with leading blanks dropped and later ones dropped (BN) or made zeros (BZ).
std::string compacted(const char* field, int length, bool zeros) {
  std::string out;
  int pos = 0;
  while (pos < length && field[pos] == ' ') ++pos;
  for (; pos < length; ++pos) {
    if (field[pos] != ' ') {
      out += field[pos];
    } else if (zeros) {
      out += '0';
    }
  }
  return out;
}

void check_integer(const std::string& text, const IntegerConversion& got) {
  size_t pos = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
  if (text.find_first_not_of("0123456789", pos) != std::string::npos) {
    if (got.error != error_integer_invalid)
      property_failed("an I field that is not an integer was read");
    return;
  }
  const std::string digits = text.substr(pos);
  const size_t first = digits.find_first_not_of('0');
  const std::string significant = first == std::string::npos ? "" : digits.substr(first);
  if (significant.size() > 10) {
    if (got.error != error_integer_too_large)
      property_failed("an I field beyond the range was read");
    return;
  }
  long long value = significant.empty() ? 0 : std::stoll(significant);
  if (pos == 1 && text[0] == '-') value = -value;
  if (value < INT32_MIN || value > INT32_MAX) {
    if (got.error != error_integer_too_large)
      property_failed("an I field beyond the range was read");
    return;
  }
  if (got.error != 0 || got.value != value)
    property_failed("an I field read differs from its digits");
}

// Only a sign, digits and at most one point, at least one digit.
bool is_plain_real(const std::string& text) {
  size_t pos = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
  if (text.find_first_not_of("0123456789.", pos) != std::string::npos) return false;
  if (text.find('.') != text.rfind('.')) return false;
  return text.find_first_of("0123456789") != std::string::npos;
}

int significant_digits(const std::string& text) {
  const size_t first = text.find_first_of("123456789");
  if (first == std::string::npos) return 0;
  int count = 0;
  for (size_t i = first; i < text.size(); ++i) count += text[i] >= '0' && text[i] <= '9';
  return count;
}

void check_real(const std::string& text, int32_t d, int32_t k, const DoubleConversion& wide,
                const RealConversion& narrow) {
  // The 4-byte value is the 8-byte one rounded, or the errors that rounding gives.
  if (wide.error != 0) {
    if (narrow.error != wide.error)
      property_failed("the 4-byte reading of a field fails otherwise");
  } else if (std::fabs(wide.value) > largest_to_4_byte) {
    if (narrow.error != error_real_beyond_4_byte_range)
      property_failed("a 4-byte real beyond range was read");
  } else {
    const float expected = static_cast<float>(wide.value);
    if (narrow.error != 0 || std::memcmp(&narrow.value, &expected, sizeof expected) != 0) {
      property_failed("the 4-byte value of a field is not its 8-byte value rounded");
    }
  }
  // Up to 17 significant digits strtod denotes the same value as the 24-digit rule.
  if (!is_plain_real(text) || significant_digits(text) > 17) return;
  const bool has_point = text.find('.') != std::string::npos;
  const long scale = (has_point ? 0L : -long{d}) - long{k};
  const std::string reference = text + "e" + std::to_string(scale);
  errno = 0;
  const double value = std::strtod(reference.c_str(), nullptr);
  if (std::isinf(value)) {
    if (wide.error != error_real_beyond_8_byte_range)
      property_failed("a field beyond the 8-byte range was read");
    return;
  }
  if (wide.error != 0 || std::memcmp(&wide.value, &value, sizeof value) != 0) {
    property_failed("a real field read differs from the value its digits denote");
  }
}

void check_logical(const char* field, int length, const LogicalConversion& got) {
  int pos = 0;
  while (pos < length && field[pos] == ' ') ++pos;
  if (pos < length && field[pos] == '.') ++pos;
  const char c = pos < length ? field[pos] : '\0';
  const bool t = c == 'T' || c == 't';
  const bool f = c == 'F' || c == 'f';
  if ((t || f) ? (got.error != 0 || got.value != t) : got.error != error_invalid_logical) {
    property_failed("an L field read differs from its letter");
  }
}

void check_hexadecimal(const std::string& text, int32_t size, int error,
                       const unsigned char* bytes) {
  if (text.empty() || text.size() > 16 ||
      text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    return;
  }
  const unsigned long long value = std::strtoull(text.c_str(), nullptr, 16);
  const bool fits = size == 8 || value >> (8 * size) == 0;
  if (!fits) {
    if (error != error_bits_too_large) property_failed("a Z field too large for its item was read");
    return;
  }
  unsigned long long stored = 0;
  for (int i = size - 1; i >= 0; --i) stored = stored << 8 | bytes[i];
  if (error != 0 || stored != value) property_failed("a Z field read differs from its digits");
}

}  // namespace
}  // namespace recio::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace recio;
  using namespace recio::fuzzing;
  if (size < header_size) return 0;
  const int32_t d = data[0] % 40;
  const int32_t k = static_cast<int8_t>(data[1]);
  const bool zeros = (data[2] & 1) != 0;
  const int32_t item_bytes = 1 + (data[2] >> 1) % 8;
  const FieldBlanks blanks = zeros ? FieldBlanks::zeros : FieldBlanks::ignored;
  const int length = static_cast<int>(size - header_size);
  std::unique_ptr<char[]> field(new char[static_cast<size_t>(length) + 1]);
  std::memcpy(field.get(), data + header_size, static_cast<size_t>(length));
  const std::string text = compacted(field.get(), length, zeros);

  check_integer(text, read_integer_field(field.get(), length, blanks));
  check_real(text, d, k, read_double_field(field.get(), length, d, k, blanks),
             read_real_field(field.get(), length, d, k, blanks));
  check_logical(field.get(), length, read_logical_field(field.get(), length));

  unsigned char bits[9];
  std::memset(bits, 0xA5, sizeof bits);
  const int error =
      read_bits_field(field.get(), length, BitDigits::hexadecimal, blanks, bits, item_bytes);
  if (bits[item_bytes] != 0xA5) property_failed("a Z field wrote past its item");
  check_hexadecimal(text, item_bytes, error, bits);
  read_bits_field(field.get(), length, BitDigits::octal, blanks, bits, item_bytes);
  read_bits_field(field.get(), length, BitDigits::binary, blanks, bits, item_bytes);
  if (bits[item_bytes] != 0xA5) property_failed("an O or B field wrote past its item");

  // A into a target of d characters, the field as w columns of a short record.
  std::unique_ptr<char[]> target(new char[static_cast<size_t>(d) + 1]);
  target[d] = '#';
  read_character_field(field.get(), length, length + k % 8, target.get(), d);
  if (target[d] != '#') property_failed("an A field wrote past its target");
  return 0;
}
