#include "recio/edit/format_interpreter.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <span>

#include "recio/edit/fast_routes/scaled_fixed_field.h"
#include "recio/edit/field_editors.h"
#include "recio/edit/item_rules.h"
#include "recio/edit/repeat_values.h"

namespace recio {
namespace {

constexpr int error_literal_in_input = 6509;
constexpr int error_groups_too_deep = 6986;

// The widest item part whose bytes A, Z, O and B show: an 8-byte real.
constexpr int max_item_part_bytes = 8;

// G as its item's choice (item_rules.h): Iw.m with m = d, Lw, Aw (A0 has no width), or G.
CurrentDescriptor fitted_to(CurrentDescriptor how, ItemClass item) {
  if (how.kind != FormatEntryKind::general) return how;
  how.kind = fitted_kind(how.kind, item);
  if (how.kind == FormatEntryKind::character) how.has_w = how.w > 0;
  return how;
}

int32_t clamped(int64_t value, int64_t low, int64_t high) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, low, high));
}

void owe_blanks(RecordSink& record, int64_t n) {
  if (n > 0) record.pending_blanks = clamped(int64_t{record.pending_blanks} + n, 0, INT_MAX);
}

// One emit_chars per field: its owed blanks and characters. A field or literal of no
// characters still writes the blanks owed before it, as every write does; only a call that
// has nothing to write and nothing owed is left out.
void emit_field(RecordSink& record, int64_t blanks, const char* chars, int length) {
  if (blanks <= 0 && length <= 0 && record.pending_blanks <= 0) return;
  owe_blanks(record, blanks);
  record.emit_chars(chars, length);
}

int32_t looked_up_repeat(const FormatEntry& entry) {
  if (!entry.has(entry_flag::repeat_is_marker)) return entry.repeat;
  const int32_t value = repeat_value(entry.repeat);
  if (!entry.has(entry_flag::negative_marker)) return value;
  return value == INT_MIN ? INT_MAX : -value;
}

int32_t looked_up_w(const FormatEntry& entry) {
  return entry.has(entry_flag::w_is_marker) ? repeat_value(entry.w) : entry.w;
}

// Tn and TLn. Inside what is written the write position moves there and owed blanks are
// dropped; beyond it the distance is owed as blanks after the record's end.
void move_to(RecordSink& record, int64_t target) {
  target = std::max<int64_t>(target, 0);
  const int length = record.record_length();
  if (target > length) {
    record.set_record_position(length);
    record.pending_blanks = clamped(target - length, 0, INT_MAX);
  } else {
    record.set_record_position(static_cast<int>(target));
    record.pending_blanks = 0;
  }
}

// The write position as the format sees it: blanks owed by X and TR move it too.
int64_t current_position(const RecordSink& record) {
  return int64_t{record.record_position()} + record.pending_blanks;
}

PassStart pass_start(const FormatState& state, const RecordSink& record) {
  return PassStart{state.placements,    state.writes,       record.record_position(),
                   record.record_length(), record.pending_blanks, state.scale_factor,
                   state.plus_sign,      state.keep_open,    state.blanks_are_zeros};
}

// At the end of a pass of a group without items, with passes left: true when every pass left
// is done, the record then standing as they would all have left it.
//
// What a pass writes, and where, follows from where it begins: the write position, the
// record's length, the owed blanks and the settings (never the record's characters). A pass
// that ends where it began is therefore followed by passes that write the same characters
// at the same places, where they already stand: a fixed point, and the group ends. One more
// thing counts: the statement's first character written may be taken as a control character
// and not written. A pass that writes may be the one that gives it up, unless the pass before
// it wrote too; so a pass that writes ends the group only after a pass that wrote.
//
// A pass of skips only (X, TR), which ends where it began but owing d blanks more, owes d more
// in each pass left: they are added at once. This keeps (2147483647(2147483647(1X))) and
// (2147483647(2147483647(T2,'a',T1))) from running for years.
[[gnu::noinline]] bool passes_left_done(FormatState& state, GroupFrame& group, RecordSink& record) {
  const PassStart& start = group.pass;
  const bool wrote = state.writes != start.writes;
  if (record.record_position() == start.position && record.record_length() == start.length &&
      state.scale_factor == start.scale_factor && state.plus_sign == start.plus_sign &&
      state.keep_open == start.keep_open && state.blanks_are_zeros == start.blanks_are_zeros) {
    const int64_t owed = int64_t{record.pending_blanks} - start.pending_blanks;
    if (owed == 0 && (!wrote || group.previous_pass_wrote)) return true;
    if (owed > 0 && state.placements == start.placements) {
      owe_blanks(record, std::min<int64_t>(owed * group.passes_left, INT_MAX));
      return true;
    }
  }
  group.previous_pass_wrote = wrote;
  group.pass = pass_start(state, record);
  return false;
}

DescriptorStep stop(FormatState& state, RecordSink& record) {
  // Blanks owed by a trailing X or by tabbing are never written, unless the record stays open.
  // An input record writes nothing: what it is owed is a place in the record, where a
  // non-advancing statement leaves the next one.
  if (!state.keep_open && !record.is_input()) record.pending_blanks = 0;
  return DescriptorStep::no_descriptor;
}

DescriptorStep fail(FormatState& state, int number) {
  state.error = number;
  return DescriptorStep::failed;
}

// Taken afresh for every element from the entry and the w stored when it was reached, so
// that no copy of it in the state is stored field by field and read back in wider pieces
// (a load that waits on the stores, on every element). A width of 0, written or from a
// marker, is no width: A0, Z0, O0 and B0 edit as A, Z, O and B.
CurrentDescriptor descriptor_of(const FormatEntry& entry, int32_t w) {
  CurrentDescriptor how;
  how.kind = entry.kind;
  how.w = w;
  how.d = entry.d;
  how.e = entry.e;
  how.has_w = entry.has(entry_flag::has_w) && w > 0;
  how.exponent_letter_d = entry.has(entry_flag::exponent_letter_d);
  return how;
}

// An element's bytes in memory order, as A, Z, O and B show them.
struct ElementBytes {
  unsigned char bytes[max_item_part_bytes];
  int32_t size;
};

template <typename T>
ElementBytes bytes_of_value(T value) {
  static_assert(sizeof(T) <= max_item_part_bytes);
  ElementBytes out{};
  std::memcpy(out.bytes, &value, sizeof(T));
  out.size = sizeof(T);
  return out;
}

ElementBytes bytes_of(const OutputItem& item, int part) {
  const int32_t v = item.value.integer;
  switch (item.kind) {
    case ItemKind::integer1: case ItemKind::logical1: return bytes_of_value(static_cast<int8_t>(v));
    case ItemKind::integer2: case ItemKind::logical2: return bytes_of_value(static_cast<int16_t>(v));
    case ItemKind::real4: return bytes_of_value(item.value.real4);
    case ItemKind::real8: return bytes_of_value(item.value.real8);
    case ItemKind::complex8: return bytes_of_value(item.value.complex8[part]);
    case ItemKind::complex16: return bytes_of_value(item.value.complex16[part]);
    default: return bytes_of_value(v);
  }
}

RealDescriptor real_descriptor(FormatEntryKind kind) {
  switch (kind) {
    case FormatEntryKind::exponent: return RealDescriptor::exponent;
    case FormatEntryKind::double_exponent: return RealDescriptor::double_exponent;
    case FormatEntryKind::general: return RealDescriptor::general;
    case FormatEntryKind::engineering: return RealDescriptor::engineering;
    case FormatEntryKind::scientific: return RealDescriptor::scientific;
    default: return RealDescriptor::fixed;
  }
}

RealEditing real_editing(const CurrentDescriptor& how, int32_t scale_factor, bool plus_sign) {
  const bool letter_d = how.exponent_letter_d || how.kind == FormatEntryKind::double_exponent;
  return RealEditing{real_descriptor(how.kind), how.w, how.d, how.e, scale_factor, plus_sign, letter_d ? 'D' : 'E'};
}

void edit_real_part(const RealEditing& editing, const OutputItem& item, int part, FieldText& text) {
  switch (item.kind) {
    case ItemKind::real8: edit_real(item.value.real8, editing, text); break;
    case ItemKind::complex8: edit_real(item.value.complex8[part], editing, text); break;
    case ItemKind::complex16: edit_real(item.value.complex16[part], editing, text); break;
    default: edit_real(item.value.real4, editing, text); break;
  }
}

void write_characters(const CurrentDescriptor& how, const OutputItem& item, int part, FieldText& text,
                      RecordSink& record) {
  if (item.kind != ItemKind::character) {
    const ElementBytes bytes = bytes_of(item, part);
    edit_character(reinterpret_cast<const char*>(bytes.bytes), bytes.size, how.w, how.has_w, text);
    emit_field(record, text.leading_blanks, text.chars, text.length);
    return;
  }
  edit_character(item.value.text, item.text_length, how.w, how.has_w, text);
  if (text.overflow == FieldOverflow::too_long_for_buffer) {
    // The buffer holds only the first characters shown; they all stand in the item's text.
    const int32_t shown = how.has_w ? std::min(item.text_length, how.w) : item.text_length;
    emit_field(record, text.leading_blanks, item.value.text, shown);
    return;
  }
  emit_field(record, text.leading_blanks, text.chars, text.length);
}

// Z, O and B show an item's storage as one unsigned number read lowest-order byte first,
// as an integer's bytes are read on this platform. A character item's storage is its
// characters, so its first character is the lowest-order byte: "AB" (bytes 41 42) is 4241.
void write_bits(const CurrentDescriptor& how, const OutputItem& item, int part, FieldText& text,
                RecordSink& record) {
  const BitBase base = how.kind == FormatEntryKind::hexadecimal ? BitBase::hexadecimal
                       : how.kind == FormatEntryKind::octal     ? BitBase::octal
                                                                : BitBase::binary;
  if (item.kind == ItemKind::character) {
    edit_bits(reinterpret_cast<const unsigned char*>(item.value.text), item.text_length, base, how.w, how.has_w,
              how.d, text);
  } else {
    const ElementBytes bytes = bytes_of(item, part);
    edit_bits(bytes.bytes, bytes.size, base, how.w, how.has_w, how.d, text);
  }
  emit_field(record, text.leading_blanks, text.chars, text.length);
}

// What editing an element takes from the format's state: the descriptor reached, its w as
// looked up, and the sign and scale factor in force.
struct ElementSettings {
  const FormatEntry* descriptor;
  int32_t descriptor_w;
  int32_t scale_factor;
  bool plus_sign;
};

ElementSettings settings_of(const FormatState& state) {
  return {state.descriptor, state.descriptor_w, state.scale_factor, state.plus_sign};
}

// Edits one element (one part of a complex item) under the current descriptor and places
// it. Returns 0, or the item's error when the descriptor does not take it.
int write_element(const ElementSettings& state, const OutputItem& item, int part, FieldText& text,
                  RecordSink& record) {
  const ItemClass item_kind = item_class(item.kind);
  const CurrentDescriptor how = fitted_to(descriptor_of(*state.descriptor, state.descriptor_w), item_kind);
  if (!takes_on_output(how.kind, item_kind)) return item_error(item_kind);
  switch (how.kind) {
    case FormatEntryKind::character: write_characters(how, item, part, text, record); return 0;
    case FormatEntryKind::hexadecimal:
    case FormatEntryKind::octal:
    case FormatEntryKind::base_two: write_bits(how, item, part, text, record); return 0;
    case FormatEntryKind::integer: edit_integer(item.value.integer, how.d, state.plus_sign, text); break;
    case FormatEntryKind::logical: edit_logical(item.value.integer & 0xFF, text); break;
    default: edit_real_part(real_editing(how, state.scale_factor, state.plus_sign), item, part, text); break;
  }
  const PlacedField placed = place_field(text, how.w);
  emit_field(record, placed.blanks, placed.chars, placed.length);
  return 0;
}

// The entry of a format that is one data edit descriptor without markers, reverted to
// for every use after its repeat count, as (F7.5) or (3I4); nullptr for other formats.
const FormatEntry* lone_descriptor(const CompiledFormat& format) {
  if (format.entries.size() != 2) return nullptr;
  const FormatEntry& only = format.entries[0];
  const FormatEntry& end = format.entries[1];
  constexpr uint8_t marker_flags = entry_flag::repeat_is_marker | entry_flag::w_is_marker;
  if (!is_data_edit_descriptor(only.kind) || (only.flags & marker_flags) != 0) return nullptr;
  if (end.kind != FormatEntryKind::end_of_format || reversion_point(end) != 0) return nullptr;
  return &only;
}

// The placed field of a 4-byte real under editing: edited whole into field_word when
// field_words (the descriptor made ready in `word_shape`) and the value allow it, else edited
// into text and placed.
PlacedField placed_real_field(float value, const RealEditing& editing, bool field_words,
                              const FixedFieldWord& word_shape, char* field_word, FieldText& text) {
  if (field_words && edit_fixed_field_word(value, word_shape, field_word)) return PlacedField{0, field_word, editing.w};
  edit_real(value, editing, text);
  return place_field(text, editing.w);
}

// A lone real descriptor of one use per record over 4-byte reals, on a sink that takes whole
// records straight: each record but the statement's last is the field and its line end, as
// placing it and reverting would make it. Returns the index of the first item left for the
// general route (the first that is not a 4-byte real, or the last item).
// field_words: Fw.d of up to fixed_field_word_room characters, made ready in `word_shape`; such
// fields are edited whole where their record goes when the window has the room the editor
// writes in.
size_t write_straight_records(const RealEditing& editing, bool field_words, const FixedFieldWord& word_shape,
                              const OutputItems& items, RecordSink& record) {
  StraightRecords window = record.straight_records();
  if (window.next == nullptr) return 0;
  const int32_t w = editing.w;
  const int64_t word_room = std::max(w + 2, fixed_field_word_room);
  char field_word[fixed_field_word_room];
  FieldText text;
  const int64_t record_size = w + 2;
  size_t i = 0;
  for (const size_t last = items.size() - 1; i < last;) {
    const std::span<const OutputItem> run = items.run_from(i);
    const size_t first = i;
    const size_t run_end = i + std::min(run.size(), last - i);
    while (i < run_end) {
      if (field_words && window.room() >= word_room) {
        // Fields edited whole where their records go, as many as the window has the room
        // for: the record starting j records on has room() - j * record_size.
        const size_t fit = static_cast<size_t>((window.room() - word_room) / record_size) + 1;
        // Copies whose address is never taken, so that the stores of the fields cannot
        // change them and they stay in registers.
        const FixedFieldWord field = word_shape;
        StraightRecords filling = window;
        const OutputItem* item = &run[i - first];
        const OutputItem* const stop = item + std::min(fit, run_end - i);
        for (; item != stop && item->kind == ItemKind::real4; ++item) {
          if (!edit_fixed_field_word(item->value.real4, field, filling.next)) break;
          filling.end_record_of(w);
        }
        i = static_cast<size_t>(item - run.data()) + first;
        window = filling;
        if (i == run_end) break;
      }
      const OutputItem& item = run[i - first];
      if (item.kind != ItemKind::real4) {
        record.end_straight_records(window);
        return i;
      }
      ++i;
      const PlacedField placed = placed_real_field(item.value.real4, editing, field_words, word_shape, field_word, text);
      if (window.put(placed.blanks, placed.chars, placed.length)) continue;
      // A record that does not fit where the window ends goes the general way, which
      // fills the block and writes it out.
      record.end_straight_records(window);
      if (placed.blanks > 0) {
        emit_field(record, placed.blanks, placed.chars, placed.length);
        record.pending_blanks = 0;
        record.end_record();
      } else {
        record.emit_record(placed.chars, placed.length);
      }
      window = record.straight_records();
      if (window.next == nullptr) return i;
    }
  }
  record.end_straight_records(window);
  return i;
}

// run_formatted_write for a lone descriptor format. Its descriptor is the same for every
// element and the record ends where its uses run out, so no entry is read per element;
// the records are those that interpreting the entries makes.
int write_under_lone_descriptor(const FormatEntry& only, const OutputItems& items, RecordSink& record) {
  const int32_t w = std::max(only.w, 0);
  // No sign or scale factor entry is ever reached.
  const ElementSettings settings{&only, w, 0, false};
  const int32_t uses_per_record = std::max(only.repeat, 1);
  // A real under a real descriptor, the common statement, is edited without the dispatch
  // of write_element: no scale factor or sign entry is ever reached, so its editing is fixed.
  const bool real_descriptor_kind = is_real_descriptor(only.kind);
  const RealEditing editing = real_editing(descriptor_of(only, w), 0, false);
  int32_t uses = 0;
  FieldText text;
  // The end of format reverts to the descriptor when its uses in the record are spent.
  const auto revert_when_due = [&] {
    if (uses != uses_per_record) return;
    record.pending_blanks = 0;
    record.end_record();
    uses = 0;
  };
  // Places the edited real field. With one use to a record and more elements after this
  // one, its record holds only this field and the next element's reversion ends it, so it is
  // ended at once (the last record is the statement's to end).
  const auto place_real_field = [&](const PlacedField& placed, bool more_follow) {
    if (uses_per_record == 1 && uses == 0 && more_follow && placed.blanks <= 0) {
      record.emit_record(placed.chars, placed.length);
      return;  // uses stays 0: the next element begins the next record
    }
    emit_field(record, placed.blanks, placed.chars, placed.length);
    ++uses;
  };
  // Fw.d of up to fixed_field_word_room characters: the field edited whole, its blanks in it.
  FixedFieldWord word_shape;
  const bool field_words = prepare_fixed_field_word(editing, word_shape);
  char field_word[fixed_field_word_room];
  const size_t straight = uses_per_record == 1 && real_descriptor_kind && !items.empty()
                              ? write_straight_records(editing, field_words, word_shape, items, record)
                              : 0;
  for (size_t i = straight, count = items.size(); i < count; ++i) {
    const OutputItem& item = items[i];
    if (real_descriptor_kind && item.kind == ItemKind::real4) {  // the common element
      revert_when_due();
      place_real_field(placed_real_field(item.value.real4, editing, field_words, word_shape, field_word, text),
                       i + 1 < count);
      continue;
    }
    for (int part = 0; part < item_parts(item.kind); ++part) {
      revert_when_due();
      if (real_descriptor_kind && item_class(item.kind) == ItemClass::real) {
        edit_real_part(editing, item, part, text);
        place_real_field(place_field(text, w), i + 1 < count || part + 1 < item_parts(item.kind));
        continue;
      }
      if (int error = write_element(settings, item, part, text, record)) return error;
      ++uses;
    }
  }
  // The items are exhausted: interpretation stops at the descriptor or the end of format,
  // and no keep-record-open entry can have been passed.
  record.pending_blanks = 0;
  return 0;
}

}  // namespace

DescriptorStep next_data_descriptor(FormatState& state, const CompiledFormat& format, bool for_item,
                                    RecordSink& record) {
  if (state.remaining > 1) {
    --state.remaining;
    return for_item ? DescriptorStep::descriptor : stop(state, record);
  }
  state.remaining = 0;
  const int32_t entry_count = static_cast<int32_t>(format.entries.size());
  for (;;) {
    // Every compiled format ends in an end of format or an error entry; an empty one acts
    // as an end of format without reversion point.
    if (state.position >= entry_count) return for_item ? DescriptorStep::no_descriptor : stop(state, record);
    const FormatEntry& entry = format.entries[static_cast<std::size_t>(state.position++)];
    using K = FormatEntryKind;
    switch (entry.kind) {
      case K::literal: {
        if (record.is_input()) return fail(state, error_literal_in_input);
        const int32_t length = literal_length(entry);
        ++state.placements;
        // An empty literal writes the blanks owed before it, and nothing when none are owed.
        if (length > 0 || record.pending_blanks > 0) ++state.writes;
        emit_field(record, 0, literal_chars(format, entry), length);
        break;
      }
      case K::scale_factor: state.scale_factor = looked_up_repeat(entry); break;
      case K::group_start: {
        if (state.depth == max_group_depth) return fail(state, error_groups_too_deep);
        GroupFrame& group = state.groups[state.depth++];
        group.restart = state.position;
        // A count of 0 or less, also from a marker, runs the group once.
        group.passes_left = std::max(looked_up_repeat(entry), 1);
        // Only the passes of a group that takes no item and ends no record can leave the
        // record as the pass before left it; the others cost nothing here.
        group.compared = entry.has(entry_flag::group_without_items) && group.passes_left > 1;
        if (group.compared) {
          group.previous_pass_wrote = false;
          group.pass = pass_start(state, record);
        }
        break;
      }
      case K::group_end: {
        if (state.depth == 0) break;
        GroupFrame& group = state.groups[state.depth - 1];
        if (--group.passes_left > 0 && !(group.compared && passes_left_done(state, group, record))) {
          state.position = group.restart;
        } else {
          --state.depth;
        }
        break;
      }
      case K::end_of_format:
        if (!for_item) return stop(state, record);
        // A reverted stretch without a data edit descriptor would pass the end again and
        // again: the item meets no descriptor.
        if (reversion_point(entry) == no_reversion_point || !entry.has(entry_flag::stretch_has_data)) {
          return DescriptorStep::no_descriptor;
        }
        record.pending_blanks = 0;
        record.end_record();
        state.position = reversion_point(entry);
        state.depth = 0;
        break;
      case K::skip_right: owe_blanks(record, looked_up_w(entry)); break;
      case K::tab_to_column:
        move_to(record, int64_t{looked_up_w(entry)} - 1);
        ++state.placements;
        break;
      case K::skip_left:
        move_to(record, current_position(record) - looked_up_w(entry));
        ++state.placements;
        break;
      case K::end_record:
        for (int32_t n = std::max(looked_up_repeat(entry), 1); n > 0; --n) {
          record.pending_blanks = 0;
          record.end_record();
        }
        break;
      case K::stop_if_no_items:
        if (!for_item) return stop(state, record);
        break;
      case K::keep_record_open:
        if (!for_item) {
          state.keep_open = true;
          record.keep_record_open();
        }
        break;
      case K::plus_sign_on: state.plus_sign = true; break;
      case K::plus_sign_off: state.plus_sign = false; break;
      case K::blank_mode: state.blanks_are_zeros = entry.w == blank_zero_mode; break;
      case K::error: return fail(state, error_number(entry));
      default:  // a data edit descriptor
        state.descriptor = &entry;
        state.descriptor_w = std::max(looked_up_w(entry), 0);
        state.remaining = looked_up_repeat(entry);
        return for_item ? DescriptorStep::descriptor : stop(state, record);
    }
  }
}

int run_formatted_write(const CompiledFormat& format, const OutputItems& items, RecordSink& record) {
  if (const FormatEntry* only = lone_descriptor(format)) {
    return write_under_lone_descriptor(*only, items, record);
  }
  FormatState state;
  FieldText text;
  for (size_t i = 0, count = items.size(); i < count; ++i) {
    const OutputItem& item = items[i];
    for (int part = 0; part < item_parts(item.kind); ++part) {
      const DescriptorStep step = next_data_descriptor(state, format, true, record);
      if (step == DescriptorStep::failed) return state.error;
      if (step == DescriptorStep::no_descriptor) return item_error(item_class(item.kind));
      if (int error = write_element(settings_of(state), item, part, text, record)) return error;
    }
  }
  if (next_data_descriptor(state, format, false, record) == DescriptorStep::failed) return state.error;
  return 0;
}

}  // namespace recio
