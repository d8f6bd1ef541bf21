// The console's records: the first character of an output record is its carriage control,
// the line stays open after it and is ended before the next record or when input starts;
// input is read a typed line at a time on a terminal.

#include "recio/io/io_statement.h"
#include "recio/io/record_reading.h"
#include "recio/io/record_writing.h"
#include "recio/io/unit_records.h"

namespace recio {
namespace {

class ConsoleRecords final : public UnitRecords {
 public:
  void write_record(IoStatement& s, const char* chars, int n, bool keep_open) const override {
    write_console_record(*s.unit, chars, n, keep_open, s.label);
  }

  RecordReading begin_input(IoStatement& s) const override {
    Unit& unit = *s.unit;
    if (unit.line_open && !unit.record_started) {
      // The prompt line ends before the user's line is read: on the console unit that both
      // directions share, on standard output; on a device unit, on the device itself. The
      // rest of a line that a non-advancing statement left is still the next input.
      end_console_line(unit, ErrorLabel::read);
      if (!unit.within_input_record) {
        unit.buffer_position = unit.buffer_end = 0;
        unit.line_read = false;
      }
    }
    unit.record_started = false;
    unit.within_input_record = false;
    RecordReading reading;
    // A typed line is one record at hand.
    reading.line_feeds_end_records = !unit.reads_terminal;
    reading.blanks_are_zeros = unit.blank == BlankMode::zero;
    reading.pad = unit.pad == PadMode::yes;
    return reading;
  }

  CharsAtHand refill(IoStatement& s, const char* /*taken_from*/, const char* next) const override {
    return step_in_buffer(s, next, refill_console_buffer);
  }
  CharsAtHand skip_rest_of_record(IoStatement& s, const char* /*taken_from*/,
                                  const char* next) const override {
    return step_in_buffer(s, next, skip_rest_of_console_record);
  }

  // The user's line end has moved the cursor to a new line.
  void end_input(IoStatement& s) const override {
    UnitRecords::end_input(s);
    s.unit->line_open = false;
  }

  void write_out(Unit& unit, bool /*end_open_record*/, ErrorLabel label) const override {
    end_console_line(unit, label);
  }

  // The console has no place in a file to move to: positioning statements leave it alone.
  void backspace(Unit& /*unit*/) const override {}
  void end_file(Unit& /*unit*/) const override {}
};

constexpr ConsoleRecords console{};

}  // namespace

constinit const RecordTarget& console_records = console;

}  // namespace recio
