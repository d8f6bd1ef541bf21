#include "recio/edit/list_output.h"

#include <cstring>
#include <span>

#include "recio/edit/fast_routes/four_byte_list_records.h"
#include "recio/edit/fast_routes/normal_real4_list_field.h"
#include "recio/edit/list_columns.h"
#include "recio/edit/list_fields.h"

namespace recio {
namespace {

constexpr int complex_text_capacity = 2 * list_field_capacity + 3;

// A field text is written after a run of blanks, so that the field is the text with the
// blanks that justify it just before it, written in one piece.
constexpr int justifying_blanks = 64;
static_assert(justifying_blanks > complex16_width, "every field's blanks lie before its text");

struct FieldBuffer {
  char chars[justifying_blanks + complex_text_capacity];
  FieldBuffer() { std::memset(chars, ' ', justifying_blanks); }
  char* text() { return chars + justifying_blanks; }
};

struct ListLayout {
  RecordSink& record;
  int room = record_room;
  bool separator_due = false;
  bool record_has_text = false;  // something has been written to the current record

  void write(const char* text, int n) {
    record.emit_chars(text, n);
    record_has_text = true;
  }
  void new_record() {
    record.end_record();
    room = record_room;
    record_has_text = false;
  }

  // The columns a field of `width` takes with its separating blank (none for the first
  // field after the start or a text); a new record first when they do not fit the room.
  int field_columns(int width) {
    const int c = separator_due ? width + 1 : width;
    separator_due = true;
    if (c >= room) {
      // The new record begins with the item's own blanks and no opening blank of its own.
      int owed = record.pending_blanks;
      record.pending_blanks = 0;
      new_record();
      record.pending_blanks = owed;
    }
    return c;
  }

  // `text` is the text of a FieldBuffer: blanks lie before it.
  void numeric(const char* text, int length, int width) {
    const int c = field_columns(width);
    // Every field text fits its width; should one not, it is written without justifying blanks.
    if (length < c) {
      text -= c - length;
      length = c;
    }
    write(text, length);
    room -= c;
  }

  // A field whose text stands right-justified before field_end with enough blanks before it
  // for its width and the separating blank.
  void justified(const char* field_end, int width) {
    const int c = field_columns(width);
    write(field_end - c, c);
    room -= c;
  }

  void text(const char* chars, int length) {
    separator_due = false;
    if (length == 0) return;  // an empty text writes nothing; its owed blanks stay owed
    record.pending_blanks = record.pending_blanks == 1 ? 1 : 0;
    while (length >= room) {
      // A text is broken at the end of the room; each continuation begins with one blank.
      write(chars, room);
      chars += room;
      length -= room;
      new_record();
      record.pending_blanks = 1;
      if (length == 0) return;
    }
    write(chars, length);
    room -= length;
  }

  void finish() {
    if (!record_has_text) record.emit_chars(nullptr, 0);
  }
};

// A complex value: its two parts edited as reals of their precision, in parentheses.
template <typename Real>
int complex_text(Real real_part, Real imaginary_part, char* out) {
  int n = 0;
  out[n++] = '(';
  n += list_real_text(real_part, out + n);
  out[n++] = ',';
  n += list_real_text(imaginary_part, out + n);
  out[n++] = ')';
  return n;
}

}  // namespace

void run_list_layout(const OutputItems& items, RecordSink& record) {
  ListLayout layout{record};
  // Records of 4-byte reals and integers first, written whole where the unit's records go;
  // the layout goes on at the start of the record after them, if any items are left.
  const size_t written_whole = write_four_byte_list_records(items, record);
  if (written_whole == items.size() && written_whole != 0) return;
  record.pending_blanks = written_whole == 0 ? 1 : 0;
  layout.separator_due = written_whole != 0;
  FieldBuffer field;
  char* const text = field.text();
  char real4_field[four_byte_list_field_width];
  static_assert(four_byte_list_field_width >= real4_width + 1, "the field holds the separating blank");
  // The items chunk by chunk, each run walked with a pointer.
  for (size_t i = written_whole, count = items.size(); i < count;) {
    const std::span<const OutputItem> run = items.run_from(i);
    i += run.size();
    for (const OutputItem& item : run) {
      // The common item, a 4-byte real of the one-step field, without the dispatch.
      if (item.kind == ItemKind::real4 && four_byte_list_field(item.value.real4, real4_field) != 0) {
        layout.justified(real4_field + four_byte_list_field_width, real4_width);
        continue;
      }
      switch (item.kind) {
        case ItemKind::integer1:
        case ItemKind::integer2:
        case ItemKind::integer4:
          layout.numeric(text, list_integer_text(item.value.integer, text), integer_width);
          break;
        case ItemKind::logical1:
        case ItemKind::logical2:
        case ItemKind::logical4:
          layout.numeric(text, list_logical_text(item.value.integer, text), logical_width);
          break;
        case ItemKind::real4:  // one the one-step field leaves to the general route
          layout.numeric(text, list_real_text_by_decimal_digits(item.value.real4, text), real4_width);
          break;
        case ItemKind::real8:
          layout.numeric(text, list_real_text(item.value.real8, text), real8_width);
          break;
        case ItemKind::complex8:
          layout.numeric(text, complex_text(item.value.complex8[0], item.value.complex8[1], text), complex8_width);
          break;
        case ItemKind::complex16:
          layout.numeric(text, complex_text(item.value.complex16[0], item.value.complex16[1], text), complex16_width);
          break;
        case ItemKind::character:
          layout.text(item.value.text, item.text_length);
          break;
      }
    }
  }
  layout.finish();
}

}  // namespace recio
