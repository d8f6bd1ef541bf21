#include "recio/io/io_statement.h"

#include <algorithm>
#include <cstdint>

#include "recio/io/carriage_control.h"
#include "recio/io/record_writing.h"
#include "recio/rt/invariant.h"

namespace recio {

std::string_view IoStatement::unit_name() const {
  return unit != nullptr ? std::string_view(unit->name) : std::string_view("CON");
}

void IoStatement::fail(int32_t number) {
  end_reading();
  raise_io_failure(number, label, unit_name());
}

void IoStatement::begin_reading() { take_up(target->chars_at_hand(*this)); }

void IoStatement::stop_reading() {
  if (counts_taken) {
    for (const char* p = taken_from_; p < next_; ++p) characters_taken += *p != '\r' && *p != '\n';
  }
  if (locates_failure) pass_over_taken();
  reading_ = false;
}

void IoStatement::pass_over_taken() {
  for (const char* p = taken_from_; p < next_; ++p) {
    if (*p == '\n') {
      ++lines_passed;
      columns_passed = 0;
    } else if (*p != '\r') {
      ++columns_passed;
    }
  }
}

void IoStatement::give_back_position() {
  stop_reading();
  target->give_back(*this, taken_from_, next_);
}

void IoStatement::take_up(const CharsAtHand& at_hand) {
  RECIO_ASSERT(at_hand.next <= at_hand.end, "the characters at hand run from next up to end");
  next_ = taken_from_ = at_hand.next;
  end_ = at_hand.end;
  reading_ = true;
}

// The target gives the position back and steps in one call: a failure of the step finds the
// statement not reading.
void IoStatement::refill() {
  if (!reading_) begin_reading();
  stop_reading();
  take_up(target->refill(*this, taken_from_, next_));
}

void IoStatement::skip_rest_of_record() {
  if (!reading_) begin_reading();
  stop_reading();
  take_up(target->skip_rest_of_record(*this, taken_from_, next_));
  if (locates_failure) {
    ++lines_passed;
    columns_passed = 0;
  }
}

void IoStatement::return_characters(const char* chars, int n) {
  end_reading();
  target->return_characters(*this, chars, n);
}

bool IoStatement::open_room_in_block() {
  Unit& u = *unit;
  const int room = std::min(u.buffer_size - u.buffer_position - file_line_end_length, static_cast<int>(max_record_length));
  if (room <= 0) return false;
  record_in_block_ = room_next = u.buffer.get() + u.buffer_position;
  room_end = room_next + room;
  return true;
}

void IoStatement::open_room() {
  room_next = room_end = record_in_block_ = nullptr;
  if (control_character_due || record.position() != record.length()) return;
  // An empty record is built in the block, where the target's write_file_record would copy
  // it: up to the room that leaves for its line end, and never beyond the longest record. A
  // record that outgrows that room continues in the record buffer.
  if (record.length() == 0 && records_in_block_ && open_room_in_block()) return;
  room_next = record.end_of_chars();
  room_end = record.end_of_buffer();
}

void IoStatement::take_room() {
  if (room_next == nullptr) return;
  RECIO_ASSERT(room_next <= room_end, "emit_chars copies into the room only what fits there");
  if (record_in_block_ != nullptr) {
    // What the record holds so far moves to the record buffer; the block is as it was. Only
    // an empty record is begun in the block, so the buffer has nothing before it.
    RECIO_ASSERT(record.length() == 0, "a record begun in the block is empty in the record buffer");
    const int n = static_cast<int>(room_next - record_in_block_);
    if (n > 0 && !record.write(0, record_in_block_, n)) fail(6423);
  } else {
    record.extend_to(room_next);
  }
  room_next = room_end = record_in_block_ = nullptr;
}

void IoStatement::end_record_in_block() {
  end_file_record_in_block(*unit, room_next);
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
  // A record that is only these characters, with nothing owed before them and no control
  // character to take from them, goes to the target without the record buffer.
  if (control_character_due || pending_blanks > 0 || record_length() > 0) {
    emit_chars(text, n);
    end_record();
    return;
  }
  take_room();
  target->write_record(*this, text, n, false);
  open_room();
}

// The unit's block, from its fill to its end, where the target builds its records there and
// nothing is owed, no control character is to be taken and no record is begun: a record
// appended there is what write_file_record appends, and the block is written out when it
// fills, by the next record that does not fit, as before.
StraightRecords IoStatement::straight_records() {
  if (!records_in_block_ || control_character_due || pending_blanks > 0 || record_length() > 0) return {};
  Unit& u = *unit;
  // The record is empty: closing its room takes nothing.
  room_next = room_end = record_in_block_ = nullptr;
  char* block = u.buffer.get();
  return {block + u.buffer_position, block + u.buffer_size};
}

void IoStatement::end_straight_records(const StraightRecords& written) {
  if (written.next == nullptr) return;
  Unit& u = *unit;
  const int position = static_cast<int>(written.next - u.buffer.get());
  RECIO_ASSERT(u.buffer_position <= position && position <= u.buffer_size,
               "straight records are written from the block's fill up to its end");
  // A record written ends any line left open before it.
  if (position != u.buffer_position) u.record_started = false;
  u.buffer_position = position;
  // The next record is empty, with no control character to take.
  if (!records_in_block_ || !open_room_in_block()) open_room();
}

void IoStatement::write_record(bool keep_line_open) {
  if (record_in_block_ != nullptr && !keep_line_open) return end_record_in_block();
  take_room();
  target->write_record(*this, record.data(), record.length(), keep_line_open);
  record.clear();
  open_room();
}

}  // namespace recio
