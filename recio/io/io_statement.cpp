#include "recio/io/io_statement.h"

#include <algorithm>
#include <cstdint>

#include "recio/io/carriage_control.h"
#include "recio/io/record_reading.h"
#include "recio/io/record_rest.h"
#include "recio/io/record_writing.h"

namespace recio {

std::string_view IoStatement::unit_name() const {
  return unit != nullptr ? std::string_view(unit->name) : std::string_view("CON");
}

void IoStatement::fail(int32_t number) {
  end_reading();
  raise_io_failure(number, label, unit_name());
}

void IoStatement::begin_reading() {
  if (internal.active) {
    const InternalChars at_hand = internal_chars_at_hand(internal);
    next_ = taken_from_ = at_hand.next;
    end_ = at_hand.end;
    reading_ = true;
    return;
  }
  char* buffer = unit->buffer.get();
  next_ = buffer + unit->buffer_position;
  end_ = buffer + unit->buffer_end;
  reading_ = true;
  taken_from_ = next_;
}

void IoStatement::give_back_position() {
  if (counts_taken) {
    for (const char* p = taken_from_; p < next_; ++p) characters_taken += *p != '\r' && *p != '\n';
  }
  if (internal.active) {
    internal.record_position += next_ - taken_from_;
    reading_ = false;
    return;
  }
  unit->buffer_position = static_cast<int>(next_ - unit->buffer.get());
  reading_ = false;
}

void IoStatement::refill() {
  end_reading();
  if (internal.active) {
    // Past the last record is the end of the file; no end-of-file state stays behind.
    if (!refill_internal_chars(internal)) fail(6501);
  } else {
    refill_buffer(*unit, ErrorLabel::read);
  }
  begin_reading();
}

void IoStatement::skip_rest_of_record() {
  end_reading();
  if (internal.active) {
    if (!skip_rest_of_internal_record(internal)) fail(6501);
  } else {
    recio::skip_rest_of_record(*unit, ErrorLabel::read);
  }
  begin_reading();
}

void IoStatement::return_characters(const char* chars, int n) {
  end_reading();
  // Only a unit's statement can be non-advancing; an internal file's record is all at hand.
  if (internal.active) {
    internal.record_position = std::max<decltype(internal.record_position)>(internal.record_position - n, 0);
    return;
  }
  return_rest_of_record(*unit, chars, n);
}

bool IoStatement::open_room_in_block() {
  Unit& u = *unit;
  const int room = std::min(u.buffer_size - u.buffer_position - 2, static_cast<int>(max_record_length));
  if (room <= 0) return false;
  record_in_block_ = room_next = u.buffer.get() + u.buffer_position;
  room_end = room_next + room;
  return true;
}

void IoStatement::open_room() {
  room_next = room_end = record_in_block_ = nullptr;
  if (control_character_due || record.position() != record.length()) return;
  // An empty record of a sequential file is built in the block, where write_file_record
  // would copy it: up to the room that leaves for its line end, and never beyond the longest
  // record. A record that outgrows that room continues in the record buffer.
  if (record.length() == 0 && records_in_block_ && open_room_in_block()) return;
  room_next = record.end_of_chars();
  room_end = record.end_of_buffer();
}

void IoStatement::take_room() {
  if (room_next == nullptr) return;
  if (record_in_block_ != nullptr) {
    // What the record holds so far moves to the record buffer; the block is as it was.
    const int n = static_cast<int>(room_next - record_in_block_);
    if (n > 0 && !record.write(0, record_in_block_, n)) fail(6423);
  } else {
    record.extend_to(room_next);
  }
  room_next = room_end = record_in_block_ = nullptr;
}

void IoStatement::end_record_in_block() {
  Unit& u = *unit;
  room_next[0] = '\r';
  room_next[1] = '\n';
  u.buffer_position = static_cast<int>(room_next + 2 - u.buffer.get());
  u.record_started = false;
  // The next record is empty, with no control character to take.
  if (!open_room_in_block()) open_room();
}

void IoStatement::set_record_position(int position) {
  take_room();
  record.set_position(position);
  open_room();
}

void IoStatement::write_chars(const char* text, int n) {
  take_room();
  if (control_character_due && (pending_blanks > 0 || n > 0)) {
    control_character_due = false;
    const std::string_view before =
        file_control_sequence(take_file_control_character(pending_blanks, text, n));
    if (!record.write(0, before.data(), static_cast<int>(before.size()))) fail(6423);
  }
  if (!record.write(pending_blanks, text, n)) fail(6423);
  pending_blanks = 0;
  open_room();
}

// Input formats end their records through the statement's InputRecord, never here.
void IoStatement::end_record() {
  // A record built in the block is what write_file_record makes of it, with room for its
  // line end.
  if (record_in_block_ != nullptr) return end_record_in_block();
  write_record(false);
}

void IoStatement::emit_record(const char* text, int n) {
  // A unit's record that is only these characters, with nothing owed before them and no
  // control character to take from them, goes to the unit without the record buffer.
  if (internal.active || control_character_due || pending_blanks > 0 || record_length() > 0) {
    emit_chars(text, n);
    end_record();
    return;
  }
  take_room();
  Unit& u = *unit;
  if (u.is_console()) {
    write_console_record(u, text, n, false, label);
  } else {
    write_file_record(u, text, n, false, label);
  }
  open_room();
}

// A sequential file's block, from its fill to its end, when nothing is owed, no control
// character is to be taken and no record is begun: a record appended there is what
// write_file_record appends, and the block is written out when it fills, by the next record
// that does not fit, as before.
StraightRecords IoStatement::straight_records() {
  if (internal.active || control_character_due || pending_blanks > 0 || record_length() > 0) return {};
  Unit& u = *unit;
  if (!u.is_sequential_file() || !u.write_mode) return {};
  // The record is empty: closing its room takes nothing.
  room_next = room_end = record_in_block_ = nullptr;
  char* block = u.buffer.get();
  return {block + u.buffer_position, block + u.buffer_size};
}

void IoStatement::end_straight_records(const StraightRecords& written) {
  if (written.next == nullptr) return;
  Unit& u = *unit;
  const int position = static_cast<int>(written.next - u.buffer.get());
  // A record written ends any line left open before it.
  if (position != u.buffer_position) u.record_started = false;
  u.buffer_position = position;
  // The next record is empty, with no control character to take.
  if (!records_in_block_ || !open_room_in_block()) open_room();
}

void IoStatement::write_record(bool keep_line_open) {
  if (record_in_block_ != nullptr && !keep_line_open) return end_record_in_block();
  take_room();
  Unit& u = *unit;
  // Only a console line or a sequential file's record can stay open; a record of any other
  // kind of unit ends as always.
  keep_line_open = keep_line_open && (u.is_console() || u.is_sequential_file());
  if (internal.active) {
    // No carriage control and no line end: the record's characters, padded to its length.
    if (int32_t error = write_internal_record(internal, record.data(), record.length())) fail(error);
  } else if (u.is_console()) {
    write_console_record(u, record.data(), record.length(), keep_line_open, label);
  } else {
    write_file_record(u, record.data(), record.length(), keep_line_open, label);
  }
  record.clear();
  open_room();
}

}  // namespace recio
