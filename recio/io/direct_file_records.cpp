// A direct-access text file's records: record n is its RECL characters, padded with blanks,
// and CR LF, at byte (n - 1) * (RECL + 2) (the unit's record length counts the CR LF). A
// statement that names a record moves there; one that names none goes on with the record
// after the last one read or written. Writing a record beyond the end of the file extends it;
// reading one there is the end of the file. A record of a direct file never keeps its line
// open, and the file is never cut.

#include <algorithm>

#include "recio/io/file_positioning.h"
#include "recio/io/io_statement.h"
#include "recio/io/record_reading.h"
#include "recio/io/record_writing.h"
#include "recio/io/unit_records.h"
#include "recio/platform/files.h"

namespace recio {
namespace {

// The record after the last one read or written: the position rounded up to whole records.
int32_t record_number_at(const Unit& unit, int64_t position) {
  return static_cast<int32_t>((position + unit.record_length - 1) / unit.record_length);
}

class DirectFileRecords final : public FileRecords {
 public:
  constexpr DirectFileRecords() : FileRecords(/*sequential=*/false, /*records_in_block=*/false) {}

  // A list-directed record has no fixed length, and bytes have no fields.
  void admit(IoStatement& s) const override {
    if (s.unformatted) s.fail(6444);
    if (!s.formatted) s.fail(6442);
  }

  OutputBegun begin_output(IoStatement& s) const override {
    Unit& unit = *s.unit;
    if (s.record_number > 0) {
      const int64_t start = start_of_record(unit, s.record_number);
      if (!unit.write_mode || current_file_position(unit) != start) {
        write_out(unit, false, s.label);
        position_unit_at(unit, start, s.label);
      }
    } else {
      record_number_from(s, current_file_position(unit));
    }
    return FileRecords::begin_output(s);
  }

  // A record longer than RECL characters keeps its first RECL, and is refused: nothing
  // reaches the record after it.
  void write_record(IoStatement& s, const char* chars, int n, bool /*keep_open*/) const override {
    Unit& unit = *s.unit;
    const int room = unit.record_length - file_line_end_length;
    write_file_bytes(unit, chars, std::min(n, room), s.label);
    write_file_fill(unit, ' ', room - std::min(n, room), s.label);
    write_file_bytes(unit, "\r\n", file_line_end_length, s.label);
    unit.record_started = false;
    unit.record_number = record_number_at(unit, current_file_position(unit));
    if (n > room) s.fail(6443);
  }

  // Reading a record beyond the last is the end of the file. A record that lies whole in the
  // file and does not end in CR LF was never written (a gap left by writing beyond the end) or
  // belongs to a file of another record length: it is refused (6526) before it is read, so
  // that its bytes never run into the record after it.
  RecordReading begin_input(IoStatement& s) const override {
    Unit& unit = *s.unit;
    write_out(unit, false, ErrorLabel::read);
    const int64_t start = s.record_number > 0 ? start_of_record(unit, s.record_number) : current_file_position(unit);
    if (s.record_number <= 0) record_number_from(s, start);
    const int64_t size = platform::file_size(unit.descriptor);
    if (s.record_number > 0) {
      if (size >= 0 && start >= size) {
        position_unit_at(unit, size, ErrorLabel::read);
        unit.at_end_of_file = true;
        s.fail(6501);
      }
      if (unit.write_mode || current_file_position(unit) != start) position_unit_at(unit, start, ErrorLabel::read);
    }
    if (start % unit.record_length == 0 && size >= 0 && start + unit.record_length <= size) {
      // A record of a block that begins empty at it is checked in the block the statement
      // reads it from: one read for the record and its check.
      if (unit.buffer_position == unit.buffer_end && unit.file_position == start) {
        refill_buffer(unit, ErrorLabel::read);
        if (unit.buffer_file_bytes >= unit.record_length) {
          const char* line_end = unit.buffer.get() + unit.record_length - file_line_end_length;
          if (line_end[0] != '\r' || line_end[1] != '\n') {
            position_unit_at(unit, start, ErrorLabel::read);
            s.fail(6526);
          }
          return FileRecords::begin_input(s);
        }
      }
      char line_end[file_line_end_length] = {};
      const ssize_t got = platform::read_at(unit.descriptor, start + unit.record_length - file_line_end_length,
                                            line_end, file_line_end_length);
      // The unit reads on from the descriptor where its buffer ends.
      platform::seek_to(unit.descriptor, unit.file_position);
      if (got == file_line_end_length && (line_end[0] != '\r' || line_end[1] != '\n')) s.fail(6526);
    }
    return FileRecords::begin_input(s);
  }

  void end_input(IoStatement& s) const override {
    FileRecords::end_input(s);
    s.unit->record_number = record_number_at(*s.unit, current_file_position(*s.unit));
  }
};

constexpr DirectFileRecords direct_file{};

}  // namespace

constinit const RecordTarget& direct_file_records = direct_file;

}  // namespace recio
