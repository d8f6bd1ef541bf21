#include "recio/edit/fast_routes/four_byte_list_records.h"

#include <cstdint>
#include <cstring>
#include <span>

#include "recio/edit/fast_routes/normal_real4_list_field.h"
#include "recio/edit/integer_digits.h"
#include "recio/edit/list_columns.h"
#include "recio/edit/list_fields.h"
#include "recio/rt/invariant.h"

namespace recio {
namespace {

// Every field is written as 16 bytes from its first column on, blanks before its text; a
// field of fewer columns is then overwritten by the next one from its end on.
constexpr int field_word_bytes = 16;
static_assert(four_byte_list_field_width == field_word_bytes, "a real's field is its words");
// The longest record: the room for items and the blank that opens the statement's first one.
constexpr int longest_record = record_room + 1;
// The longest run copy_bytes copies as a short record.
constexpr int short_record_copy = 128;

// The bytes a field takes in such a record: its width and the blank before it (the
// separating blank, or for the statement's first field the blank that opens its record),
// which the general layout writes as the same bytes. 0 for a kind left to the general layout.
int field_bytes(ItemKind kind) {
  if (kind == ItemKind::real4) return real4_width + 1;
  if (kind == ItemKind::integer4) return integer_width + 1;
  return 0;
}

// A 4-byte real's field: its text right-justified in 16 columns. Every text of the kind has
// at most 15 characters, so the field's first column is a blank.
void put_real_field(float value, char* out) {
  if (four_byte_list_field(value, out) != 0) return;
  char text[list_field_capacity];
  const int length = list_real_text_by_decimal_digits(value, text);
  RECIO_ASSERT(length <= real4_width, "a 4-byte real's list text fits its field");
  std::memset(out, ' ', field_word_bytes);
  std::memcpy(out + field_word_bytes - length, text, static_cast<size_t>(length));
}

// A 4-byte integer's field: its text right-justified in 12 columns (16 bytes written).
void put_integer_field(int32_t value, char* out) {
  constexpr int columns = integer_width + 1;
  const uint32_t magnitude = integer_magnitude(value);
  const int digits = decimal_digit_count(magnitude);
  std::memset(out, ' ', field_word_bytes);
  write_digits(magnitude, digits, out + columns - digits);
  if (value < 0) out[columns - digits - 1] = '-';
}

// Four 4-byte reals fill a record: with a fifth its bytes would reach the limit, in the
// statement's first record as in the others.
constexpr int reals_to_a_record = 4;
static_assert(reals_to_a_record * (real4_width + 1) < record_room &&
              (reals_to_a_record + 1) * (real4_width + 1) >= record_room + 1,
              "four reals fill every record");

// The record that begins at item `first`: its bytes, the item after its last, and whether
// that item follows it, so that the record is complete. A field joins the record while the
// record's bytes with it stay below `limit`; the record stops short, not whole, before an
// item of a kind left to the general layout.
struct RecordExtent {
  int bytes = 0;
  size_t next = 0;
  bool complete = false;
};

RecordExtent record_extent(const OutputItems& items, size_t first, int limit) {
  const size_t count = items.size();
  RecordExtent extent{field_bytes(items[first].kind), first + 1, false};
  for (; extent.next < count; ++extent.next) {
    const int more = field_bytes(items[extent.next].kind);
    if (more == 0) return extent;
    if (extent.bytes + more >= limit) {
      extent.complete = true;
      return extent;
    }
    extent.bytes += more;
  }
  return extent;
}

// Writes the fields of items first to next - 1 from out on.
void put_fields(const OutputItems& items, size_t first, size_t next, char* out) {
  for (size_t i = first; i < next; ++i) {
    const OutputItem& item = items[i];
    if (item.kind == ItemKind::real4) {
      put_real_field(item.value.real4, out);
      out += real4_width + 1;
    } else {
      put_integer_field(item.value.integer, out);
      out += integer_width + 1;
    }
  }
}

}  // namespace

size_t write_four_byte_list_records(const OutputItems& items, RecordSink& record) {
  const size_t count = items.size();
  if (count == 0 || field_bytes(items[0].kind) == 0) return 0;
  record.pending_blanks = 0;
  StraightRecords window = record.straight_records();
  if (window.next == nullptr) return 0;
  // A record that does not fit where the window ends is built here and goes the general way,
  // which fills the block and writes it out.
  // Sized for the copy of a short record too, which the compiler cannot bound by the record.
  char spare[short_record_copy + field_word_bytes];
  static_assert(longest_record <= short_record_copy, "the spare holds the longest record");
  // The items of the chunk being walked, from item run_first on.
  std::span<const OutputItem> run = items.run_from(0);
  size_t run_first = 0;
  size_t first = 0;
  // The room for items, and in the statement's first record the opening blank besides.
  int limit = record_room + 1;
  for (;;) {
    if (first - run_first >= run.size()) {
      run = items.run_from(first);
      run_first = first;
    }
    // The common record: four reals, and a fifth after them.
    const size_t in_run = first - run_first;
    if (in_run + reals_to_a_record < run.size() && window.room() >= reals_to_a_record * field_word_bytes + field_word_bytes) {
      const OutputItem* item = &run[in_run];
      if (item[0].kind == ItemKind::real4 && item[1].kind == ItemKind::real4 && item[2].kind == ItemKind::real4 &&
          item[3].kind == ItemKind::real4 && item[4].kind == ItemKind::real4) {
        for (int k = 0; k < reals_to_a_record; ++k) put_real_field(item[k].value.real4, window.next + k * field_word_bytes);
        window.end_record_of(reals_to_a_record * field_word_bytes);
        first += reals_to_a_record;
        limit = record_room;
        continue;
      }
    }
    const RecordExtent extent = record_extent(items, first, limit);
    if (!extent.complete) {
      if (extent.next != items.size()) break;
      // The statement's last record: its fields are its first characters, and it stays the
      // current record for the statement to end.
      put_fields(items, first, extent.next, spare);
      record.end_straight_records(window);
      record.emit_chars(spare, extent.bytes);
      return extent.next;
    }
    const bool in_block = window.room() >= extent.bytes + field_word_bytes;
    put_fields(items, first, extent.next, in_block ? window.next : spare);
    first = extent.next;
    limit = record_room;
    if (in_block) {
      window.end_record_of(extent.bytes);
      continue;
    }
    record.end_straight_records(window);
    record.emit_record(spare, extent.bytes);
    window = record.straight_records();
    if (window.next == nullptr) return first;
  }
  record.end_straight_records(window);
  return first;
}

}  // namespace recio
