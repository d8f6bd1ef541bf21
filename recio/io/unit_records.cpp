#include "recio/io/unit_records.h"

#include <climits>
#include <cstring>
#include <string>

#include "recio/io/carriage_control.h"
#include "recio/io/carried_blanks.h"
#include "recio/io/file_positioning.h"
#include "recio/io/io_statement.h"
#include "recio/io/record_reading.h"
#include "recio/io/record_rest.h"
#include "recio/io/record_writing.h"
#include "recio/platform/failure.h"
#include "recio/platform/descriptors.h"
#include "recio/rt/invariant.h"

namespace recio {
namespace {

// A unit that may not be written refuses the statement before anything reaches it (and before
// a file is cut where writing would begin): a file connected for reading only, and a file
// where a failed write left part of a record.
void refuse_unwritable_unit(const IoStatement& s, const Unit& unit) {
  if (unit.action == Action::read)
    raise_io_failure(6421, s.label, unit.name,
                     "write refused: the file is connected for reading only");
  if (unit.partial_record_left)
    raise_io_failure(6421, s.label, unit.name,
                     "write refused: a failed write left part of a record in the file");
}

// Where the statement's output begins on the unit, and the blanks owed before it.
OutputBegun output_begun_on(const Unit& unit) {
  OutputBegun begun;
  begun.file_offset = unit.file_position + unit.buffer_position;
  begun.record_started = unit.record_started;
  begun.owed_blanks = take_carried_blanks();
  return begun;
}

CharsAtHand buffer_at_hand(const Unit& unit) {
  RECIO_ASSERT(unit.buffer_position <= unit.buffer_end, "a unit's unread bytes run from its position to its end");
  char* buffer = unit.buffer.get();
  return {buffer + unit.buffer_position, buffer + unit.buffer_end};
}

void give_back_to_buffer(Unit& unit, const char* next) {
  RECIO_ASSERT(unit.buffer.get() <= next && next <= unit.buffer.get() + unit.buffer_end,
               "the position given back lies within the unit's bytes");
  unit.buffer_position = static_cast<int>(next - unit.buffer.get());
}

}  // namespace

int32_t record_number_from(IoStatement& s, int64_t start) {
  const int64_t record = start / s.unit->record_length + 1;
  if (record > INT32_MAX) s.fail(6441);
  return static_cast<int32_t>(record);
}

// ---- UnitRecords ----

// Text records of no fixed length: bytes have no fields, and there is no record to name.
void UnitRecords::admit(IoStatement& s) const {
  if (s.unformatted) s.fail(6444);
  if (s.record_number > 0) s.fail(6445);
}

OutputBegun UnitRecords::begin_output(IoStatement& s) const {
  refuse_unwritable_unit(s, *s.unit);
  return output_begun_on(*s.unit);
}

void UnitRecords::end_output(IoStatement& /*s*/, int owed_blanks) const {
  carry_blanks(owed_blanks);
}

// What reached the console has been shown: nothing is taken back.
void UnitRecords::take_back_output(IoStatement& /*s*/, const OutputBegun& /*begun*/) const {}

CharsAtHand UnitRecords::chars_at_hand(IoStatement& s) const { return buffer_at_hand(*s.unit); }

void UnitRecords::give_back(IoStatement& s, const char* /*taken_from*/, const char* next) const {
  give_back_to_buffer(*s.unit, next);
}

CharsAtHand UnitRecords::step_in_buffer(IoStatement& s, const char* next,
                                        void (*step)(Unit&, ErrorLabel)) {
  Unit& unit = *s.unit;
  give_back_to_buffer(unit, next);
  step(unit, ErrorLabel::read);
  return buffer_at_hand(unit);
}

void UnitRecords::return_characters(IoStatement& s, const char* chars, int n) const {
  return_rest_of_record(*s.unit, chars, n);
}

void UnitRecords::end_input(IoStatement& s) const { s.unit->within_input_record = !s.advance; }

// ---- FileRecords ----

OutputBegun FileRecords::begin_output(IoStatement& s) const {
  Unit& unit = *s.unit;
  refuse_unwritable_unit(s, unit);
  if (!unit.write_mode) enter_write_mode(unit, sequential_);
  OutputBegun begun = output_begun_on(unit);
  begun.control_character = takes_file_control_character(unit, s.formatted);
  begun.records_in_block = records_in_block_;
  return begun;
}

// A statement whose write fails leaves none of its records: the file goes on after the last
// record of the statements before it, as if the failed statement had not been made.
void FileRecords::take_back_output(IoStatement& s, const OutputBegun& begun) const {
  Unit& unit = *s.unit;
  take_back_failed_output(unit, begun.file_offset, sequential_);
  unit.record_started = begun.record_started;
  carry_blanks(begun.owed_blanks);
}

RecordReading FileRecords::begin_input(IoStatement& s) const {
  Unit& unit = *s.unit;
  leave_write_mode(unit, ErrorLabel::read);
  unit.within_input_record = false;
  RecordReading reading;
  reading.blanks_are_zeros = unit.blank == BlankMode::zero;
  reading.pad = unit.pad == PadMode::yes;
  reading.records_in_block = sequential_;
  return reading;
}

CharsAtHand FileRecords::refill(IoStatement& s, const char* /*taken_from*/,
                                const char* next) const {
  return step_in_buffer(s, next, refill_buffer);
}

CharsAtHand FileRecords::skip_rest_of_record(IoStatement& s, const char* /*taken_from*/,
                                             const char* next) const {
  return step_in_buffer(s, next, skip_rest_of_file_record);
}

void FileRecords::write_out(Unit& unit, bool /*end_open_record*/, ErrorLabel label) const {
  flush_file_buffer(unit, label);
}

int64_t FileRecords::position_to_step_back_from(Unit& unit) const {
  const ErrorLabel label = ErrorLabel::backspace;
  if (unit.at_end_of_file) {
    // Before the end of file: a READ meets it again, a WRITE adds records after the last.
    position_unit_at(unit, end_of_file_position(unit, label), label);
    return 0;
  }
  write_out(unit, true, label);
  const int64_t position = current_file_position(unit);
  if (position != 0 && unit.action == Action::write) raise_io_failure(6434, label, unit.name);
  return position;
}

void FileRecords::backspace(Unit& unit) const {
  raise_io_failure(6437, ErrorLabel::backspace, unit.name);
}

void FileRecords::end_file(Unit& unit) const {
  const ErrorLabel label = ErrorLabel::endfile;
  if (!sequential_) raise_io_failure(6438, label, unit.name);
  // At the end of its file already: there is nothing after the position to cut.
  if (unit.at_end_of_file) return;
  if (unit.action == Action::read) raise_io_failure(6435, label, unit.name);
  write_out(unit, true, label);
  const int64_t position = current_file_position(unit);
  position_unit_at(unit, position, label);
  if (!platform::cut_file(unit.descriptor, position))
    raise_io_failure(6436, label, unit.name, "file cannot be cut at its position: " + platform::last_failure().reason);
  unit.at_end_of_file = true;
}

}  // namespace recio
