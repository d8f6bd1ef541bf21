#include "recio/edit/formatted_input.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "recio/edit/digit_words.h"
#include "recio/edit/field_readers.h"
#include "recio/edit/item_rules.h"

namespace recio {
namespace {

constexpr int error_record_too_long = 6516;

// The longest input record a formatted statement takes, as for output records.
constexpr size_t max_input_record = size_t{1} << 24;

// The width of a field whose w was not written: the item's characters for A, the digits of
// all its bits for Z, O and B.
int32_t default_width(FormatEntryKind kind, int32_t bytes) {
  const int64_t bits = int64_t{bytes} * 8;
  int64_t width = bytes;
  if (kind == FormatEntryKind::hexadecimal) width = (bits + 3) / 4;
  if (kind == FormatEntryKind::octal) width = (bits + 2) / 3;
  if (kind == FormatEntryKind::base_two) width = bits;
  return static_cast<int32_t>(std::min<int64_t>(width, INT_MAX));
}

BitDigits bit_digits(FormatEntryKind kind) {
  if (kind == FormatEntryKind::hexadecimal) return BitDigits::hexadecimal;
  if (kind == FormatEntryKind::octal) return BitDigits::octal;
  return BitDigits::binary;
}

struct Element {
  ItemKind kind;
  unsigned char* bytes;  // the element's storage
  int32_t size;          // its bytes (characters of a character item)
};

Element element_of(const InputItem& item, int part) {
  auto* base = static_cast<unsigned char*>(item.target);
  if (item.kind == ItemKind::character) return Element{item.kind, base, std::max(item.length, 0)};
  const int32_t size = part_bytes(item.kind);
  return Element{item.kind, base + part * size, size};
}

int read_integer_element(const InputRecord::Field& field, const FormatState& state,
                         const Element& element) {
  const FieldBlanks blanks = state.blanks_are_zeros ? FieldBlanks::zeros : FieldBlanks::ignored;
  const IntegerConversion got = read_integer_field(field.chars, field.length, blanks);
  if (got.error != 0) return got.error;
  if (!fits_integer_item(got.value, element.size)) return error_integer_too_large;
  store_integer(element.bytes, element.size, got.value);
  return 0;
}

int read_real_element(const InputRecord::Field& field, const FormatState& state, int32_t d,
                      const Element& element) {
  const FieldBlanks blanks = state.blanks_are_zeros ? FieldBlanks::zeros : FieldBlanks::ignored;
  if (element.size == 8) {
    const DoubleConversion got =
        read_double_field(field.chars, field.length, d, state.scale_factor, blanks);
    if (got.error != 0) return got.error;
    std::memcpy(element.bytes, &got.value, sizeof got.value);
    return 0;
  }
  const RealConversion got =
      read_real_field(field.chars, field.length, d, state.scale_factor, blanks);
  if (got.error != 0) return got.error;
  std::memcpy(element.bytes, &got.value, sizeof got.value);
  return 0;
}

// Reads one element under the current descriptor.
int read_element(FormatState& state, InputRecord& record, const InputItem& item, int part) {
  const FormatEntry& entry = *state.descriptor;
  const ItemClass item_kind = item_class(item.kind);
  const FormatEntryKind kind = fitted_kind(entry.kind, item_kind);
  if (!takes_on_input(kind, item_kind)) return item_error(item_kind);
  const Element element = element_of(item, part);
  if (kind == FormatEntryKind::characters_remaining) {
    const int32_t left = record.characters_left();
    if (!fits_integer_item(left, element.size)) return error_integer_too_large;
    store_integer(element.bytes, element.size, left);
    return 0;
  }
  // A width of 0 is no width for A, Z, O and B, as on output.
  const bool takes_default = kind == FormatEntryKind::character ||
                             kind == FormatEntryKind::hexadecimal ||
                             kind == FormatEntryKind::octal || kind == FormatEntryKind::base_two;
  const bool has_w = (entry.has(entry_flag::has_w) || entry.kind == FormatEntryKind::general) &&
                     !(takes_default && state.descriptor_w == 0);
  const int32_t w = has_w ? state.descriptor_w : default_width(kind, element.size);
  const InputRecord::Field field = record.take_field(w);
  const FieldBlanks blanks = state.blanks_are_zeros ? FieldBlanks::zeros : FieldBlanks::ignored;
  switch (kind) {
    case FormatEntryKind::integer: return read_integer_element(field, state, element);
    case FormatEntryKind::logical: {
      const LogicalConversion got = read_logical_field(field.chars, field.length);
      if (got.error != 0) return got.error;
      store_logical(element.bytes, element.size, got.value);
      return 0;
    }
    case FormatEntryKind::character:
      read_character_field(field.chars, field.length, w, reinterpret_cast<char*>(element.bytes),
                           element.size);
      return 0;
    case FormatEntryKind::hexadecimal:
    case FormatEntryKind::octal:
    case FormatEntryKind::base_two:
      return read_bits_field(field.chars, field.length, bit_digits(kind), blanks, element.bytes,
                             element.size);
    default: return read_real_element(field, state, entry.d, element);
  }
}

// The first CR or LF in [start, end), or end: one pass, sixteen characters at a time. The
// lowest byte below 14 that a word marks is the first one; such a byte that is neither CR nor
// LF (a tab) is stepped over.
const char* first_line_end(const char* start, const char* end) {
  constexpr uint64_t ones = 0x0101010101010101;
  constexpr uint64_t high_bits = 0x8080808080808080;
  const auto below_14 = [](uint64_t word) { return (word - ones * 14) & ~word & high_bits; };
  const char* p = start;
  while (end - p >= 2 * word_digits) {
    const uint64_t first = below_14(word_at(p));
    const uint64_t second = below_14(word_at(p + word_digits));
    if ((first | second) == 0) {
      p += 2 * word_digits;
      continue;
    }
    p += first != 0 ? std::countr_zero(first) / 8 : word_digits + std::countr_zero(second) / 8;
    if (*p == '\n' || *p == '\r') return p;
    ++p;
  }
  while (p < end && *p != '\n' && *p != '\r') ++p;
  return p;
}


}  // namespace

void store_logical(void* target, int32_t bytes, bool value) {
  store_integer(target, bytes, value ? 1 : 0);
}

void store_integer(void* target, int32_t bytes, int32_t value) {
  if (bytes == 1) {
    const auto narrow = static_cast<int8_t>(value);
    std::memcpy(target, &narrow, 1);
  } else if (bytes == 2) {
    const auto narrow = static_cast<int16_t>(value);
    std::memcpy(target, &narrow, 2);
  } else {
    std::memcpy(target, &value, 4);
  }
}

// ---- The record ----

void InputRecord::start(CharacterSource& source, bool pad, bool records_at_hand, bool advancing,
                        bool records_in_block) {
  source_ = &source;
  pad_ = pad;
  records_at_hand_ = records_at_hand;
  records_in_block_ = records_in_block && advancing && !records_at_hand;
  record_in_block_ = false;
  one_descriptor = nullptr;
  advancing_ = advancing;
  line_end_ahead_ = false;
  end_of_record_met_ = false;
  transferred_ = 0;
  pending_blanks = 0;
  records_started_ = 0;
  field_start_ = 0;
  fetch();
}

void InputRecord::fetch() {
  ++records_started_;
  position_ = 0;
  pending_blanks = 0;
  record_in_block_ = false;
  if (records_at_hand_) {
    source_->peek();
    record_ = source_->next();
    size_ = static_cast<int>(source_->end() - record_);
    source_->take_to(source_->end());
    readable_end_ = record_ + size_;
    leave_or_keep_line_end();
    return;
  }
  if (records_in_block_) {
    source_->peek();
    if (fetch_in_block()) return;
  }
  chars_.clear();
  for (;;) {
    source_->peek();
    const char* start = source_->next();
    const char* end = source_->end();
    const char* stop = first_line_end(start, end);
    if (chars_.size() + static_cast<size_t>(stop - start) > max_input_record) {
      // A statement that reads on skips the rest of the line, which would be taken for the
      // next records; a report ends the program at once, also where the line never ends.
      if (source_->reads_on_after_failure()) source_->skip_rest_of_record();
      source_->fail(error_record_too_long);
    }
    chars_.insert(chars_.end(), start, stop);
    source_->take_to(stop);
    if (stop < end) break;
  }
  size_ = static_cast<int>(chars_.size());
  keep_copy_readable();
  leave_or_keep_line_end();
}

void InputRecord::keep_copy_readable() {
  chars_.resize(static_cast<size_t>(size_) + record_slack, ' ');
  record_ = chars_.data();
  readable_end_ = record_ + size_ + record_slack;
}

bool InputRecord::fetch_in_block() {
  const char* start = source_->next();
  const char* end = source_->end();
  const char* stop = first_line_end(start, end);
  // The line end is LF or CR LF at hand; a CR before other characters has the rest of its
  // line skipped, which may fetch more, so such a record is copied.
  const int line_end = stop == end ? 0 : *stop == '\n' ? 1 : end - stop >= 2 && stop[1] == '\n' ? 2 : 0;
  // A record that ends within record_slack characters of the block's end is copied, so that
  // its fields are read a word at a time too.
  if (line_end == 0 || end - stop < record_slack || static_cast<size_t>(stop - start) > max_input_record)
    return false;
  position_ = 0;
  pending_blanks = 0;
  record_ = start;
  size_ = static_cast<int>(stop - start);
  readable_end_ = end;
  record_in_block_ = true;
  source_->take_to(stop + line_end);
  return true;
}

void InputRecord::copy_record_in_block() {
  if (!record_in_block_) return;
  record_in_block_ = false;
  chars_.assign(record_, record_ + size_);
  keep_copy_readable();
}

bool InputRecord::next_record_in_block() {
  if (!records_in_block_ || source_->next() == source_->end()) return false;
  return fetch_in_block();
}

void InputRecord::leave_or_keep_line_end() {
  if (advancing_) {
    source_->skip_rest_of_record();
  } else {
    line_end_ahead_ = true;
  }
}

void InputRecord::end_record() {
  leave_record();
  fetch();
}

void InputRecord::leave_record() {
  if (!line_end_ahead_) return;
  line_end_ahead_ = false;
  source_->skip_rest_of_record();
}

void InputRecord::meet_end_of_record() {
  leave_record();
  source_->fail(error_end_of_record);
}

InputRecord::Field InputRecord::rest() {
  apply_owed_blanks();
  if (position_ >= size_) return Field{record_, 0};
  return Field{record_ + position_, size_ - position_};
}

void InputRecord::apply_owed_blanks() {
  position_ = static_cast<int>(
      std::min<int64_t>(int64_t{position_} + std::max(pending_blanks, 0), INT_MAX));
  pending_blanks = 0;
}

void InputRecord::reach_past_end(bool needs_characters) {
  if (!advancing_ && needs_characters) {
    // Without PAD='YES' the field gets nothing; with it, its item is read first.
    if (!pad_) meet_end_of_record();
    end_of_record_met_ = true;
  } else if (!pad_) {
    source_->fail(error_short_record);
  }
}

InputRecord::Field InputRecord::take_field(int32_t w) {
  apply_owed_blanks();
  const int64_t width = std::max(w, 0);
  const int64_t size = size_;
  if (position_ + width > size) [[unlikely]] reach_past_end(width > 0);
  const int64_t held = std::clamp<int64_t>(size - position_, 0, width);
  transferred_ += held;
  field_start_ = position_;
  Field field{record_ + std::min<int64_t>(position_, size), static_cast<int>(held)};
  position_ = static_cast<int>(std::min<int64_t>(position_ + width, INT_MAX));
  return field;
}

int32_t InputRecord::characters_left() {
  apply_owed_blanks();
  return static_cast<int32_t>(std::max<int64_t>(int64_t{size_} - position_, 0));
}

// ---- The statement ----

int read_formatted_item(FormatState& state, const CompiledFormat& format, InputRecord& record,
                        const InputItem& item) {
  // The common case, a real item under a real descriptor that its repeat count serves again
  // (the first step of the interpreter), without the item's dispatch.
  const bool real_item = item.kind == ItemKind::real4 || item.kind == ItemKind::real8;
  if (real_item && state.remaining > 1 && is_real_descriptor(state.descriptor->kind)) {
    --state.remaining;
    const InputRecord::Field field = record.take_field(state.descriptor_w);
    return read_real_element(field, state, state.descriptor->d, element_of(item, 0));
  }
  for (int part = 0; part < item_parts(item.kind); ++part) {
    const DescriptorStep step = next_data_descriptor(state, format, true, record);
    if (step == DescriptorStep::failed) return state.error;
    if (step == DescriptorStep::no_descriptor) return item_error(item_class(item.kind));
    if (int error = read_element(state, record, item, part)) return error;
  }
  return 0;
}

int read_current_element(FormatState& state, InputRecord& record, const InputItem& item) {
  return read_element(state, record, item, 0);
}

int finish_formatted_read(FormatState& state, const CompiledFormat& format, InputRecord& record) {
  if (next_data_descriptor(state, format, false, record) == DescriptorStep::failed)
    return state.error;
  return 0;
}

}  // namespace recio
