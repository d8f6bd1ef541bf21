// List-directed values of the item kinds beside 4-byte integers and reals, which have their
// own faster calls: 1- and 2-byte integers, 8-byte reals, logicals, characters and complex
// values.

#include <algorithm>
#include <cstring>

#include "recio/edit/field_readers.h"
#include "recio/edit/list_input.h"
#include "recio/edit/number_conversion.h"

namespace recio {
namespace {

// These codes report a value whose form does not suit its item's kind; text of the right form that
// fails to convert is reported with the converter's own code.
constexpr int error_not_a_number = 6504;
constexpr int error_not_a_complex_pair = 6517;
constexpr int error_not_a_logical = 6518;
constexpr int error_not_characters = 6519;

// The target is an untyped address, so the bytes are copied in and no alignment is assumed. The
// error goes to the source before the copy.
void store_double(CharacterSource& source, const char* text, int length, void* target) {
  const DoubleConversion got = convert_double(text, length);
  if (got.error != 0) source.fail(got.error);
  std::memcpy(target, &got.value, sizeof got.value);
}

void store_real(CharacterSource& source, const char* text, int length, void* target) {
  const RealConversion got = convert_real(text, length);
  if (got.error != 0) source.fail(got.error);
  std::memcpy(target, &got.value, sizeof got.value);
}

// "(real,imaginary)": the text between the parentheses holds exactly one comma and a real
// on either side of it.
void store_complex(CharacterSource& source, const ListInputState& state, const InputItem& item) {
  if (state.value_form != ValueForm::parenthesized) source.fail(error_not_a_complex_pair);
  const char* text = state.value_text;
  const int length = state.value_length;
  // The search is bounded by the value's length, and the first comma found splits the pair. The
  // subtraction below needs a real position, so the failure above it must not return.
  const char* comma = static_cast<const char*>(std::memchr(text, ',', static_cast<size_t>(length)));
  if (comma == nullptr) source.fail(error_not_a_complex_pair);
  const int real_length = static_cast<int>(comma - text);
  // For "1.5,-2" the length is 6 and the comma lies at 3, which leaves 3 characters for the real
  // part and 6 - 3 - 1 = 2 for the imaginary one.
  const int imaginary_length = length - real_length - 1;
  // Without this test an empty part or a second comma would reach the converters and be reported
  // as a bad real, not as a bad pair.
  if (real_length == 0 || imaginary_length == 0 ||
      std::memchr(comma + 1, ',', static_cast<size_t>(imaginary_length)) != nullptr) {
    source.fail(error_not_a_complex_pair);
  }
  // Both parts convert before either is stored: a faulty pair leaves the item as it was.
  auto* target = static_cast<unsigned char*>(item.target);
  if (item.kind == ItemKind::complex16) {
    double parts[2];
    store_double(source, text, real_length, &parts[0]);
    store_double(source, comma + 1, imaginary_length, &parts[1]);
    std::memcpy(target, parts, sizeof parts);
  } else {
    float parts[2];
    store_real(source, text, real_length, &parts[0]);
    store_real(source, comma + 1, imaginary_length, &parts[1]);
    std::memcpy(target, parts, sizeof parts);
  }
}

// Filled from the left, padded with blanks or cut at the target's length.
void store_characters(CharacterSource& source, const ListInputState& state, const InputItem& item) {
  if (state.value_form == ValueForm::parenthesized) source.fail(error_not_characters);
  // The value has already been taken from the input, so an item of no length still uses one up.
  // The return also keeps a negative length out of the size conversions below.
  if (item.length <= 0) return;
  auto* target = static_cast<char*>(item.target);
  // With an item of 5, a value of 3 characters is copied whole and followed by 2 blanks; one of 7
  // is cut to 5 and no blank is added.
  const int copied = std::min(state.value_length, item.length);
  std::memcpy(target, state.value_text, static_cast<size_t>(copied));
  std::memset(target + copied, ' ', static_cast<size_t>(item.length - copied));
}

}  // namespace

void read_list_item(CharacterSource& source, ListInputState& state, const InputItem& item) {
  // On false the item keeps what it held, since nothing below runs.
  if (!next_list_value(source, state)) return;
  switch (item.kind) {
    case ItemKind::character: store_characters(source, state, item); return;
    case ItemKind::complex8:
    case ItemKind::complex16: store_complex(source, state, item); return;
    case ItemKind::logical1:
    case ItemKind::logical2:
    case ItemKind::logical4: {
      if (state.value_form != ValueForm::plain) source.fail(error_not_a_logical);
      const LogicalConversion got = read_logical_field(state.value_text, state.value_length);
      if (got.error != 0) source.fail(got.error);
      store_logical(item.target, part_bytes(item.kind), got.value);
      return;
    }
    default: break;
  }
  // Only kinds that need a single unadorned number get this far, so one test of the form serves
  // them all.
  if (state.value_form != ValueForm::plain) source.fail(error_not_a_number);
  switch (item.kind) {
    case ItemKind::real8:
      store_double(source, state.value_text, state.value_length, item.target);
      return;
    case ItemKind::real4:
      store_real(source, state.value_text, state.value_length, item.target);
      return;
    // Every kind without a case of its own is read as an integer, so a new kind that is not one
    // needs a case above.
    default: {
      const IntegerConversion got = convert_integer(state.value_text, state.value_length);
      if (got.error != 0) source.fail(got.error);
      // The conversion checks only the 32-bit range: 300 passes it but cannot go into a 1-byte
      // item.
      if (!fits_integer_item(got.value, part_bytes(item.kind)))
        source.fail(error_integer_too_large);
      store_integer(item.target, part_bytes(item.kind), got.value);
      return;
    }
  }
}

}  // namespace recio
