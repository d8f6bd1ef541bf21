#include "recio/edit/list_output.h"

#include <cstring>

#include "recio/edit/list_fields.h"

namespace recio {
namespace {

// Columns of a record free for items; the blank that opens a record is not counted.
constexpr int record_room = 79;

// Field widths, not counting the separating blank.
constexpr int integer_width = 11;
constexpr int logical_width = 1;
constexpr int real4_width = 15;
constexpr int real8_width = 24;
constexpr int complex8_width = 2 * real4_width + 3;
constexpr int complex16_width = 2 * real8_width + 3;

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

  // `text` is the text of a FieldBuffer: blanks lie before it.
  void numeric(const char* text, int length, int width) {
    int c = width;
    if (separator_due) {
      ++c;
    } else {
      separator_due = true;
    }
    // Every field text fits its width; should one not, it is written without justifying blanks.
    if (length < c) {
      text -= c - length;
      length = c;
    }
    if (c >= room) {
      // The new record begins with the item's own blanks and no opening blank of its own.
      int owed = record.pending_blanks;
      record.pending_blanks = 0;
      new_record();
      record.pending_blanks = owed;
    }
    write(text, length);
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
  record.pending_blanks = 1;
  FieldBuffer field;
  char* const text = field.text();
  for (size_t i = 0, count = items.size(); i < count; ++i) {
    const OutputItem& item = items[i];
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
      case ItemKind::real4:
        layout.numeric(text, list_real_text(item.value.real4, text), real4_width);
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
  layout.finish();
}

}  // namespace recio
