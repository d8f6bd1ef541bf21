// A direct-access text file's records: record n is its RECL characters, padded with blanks,
// and CR LF, at byte (n - 1) * (RECL + 2) (the unit's record length counts the CR LF). A
// statement that names a record moves there; one that names none goes on with the record
// after the last one read or written. Writing a record beyond the end of the file extends it;
// reading one there is the end of the file. A record of a direct file never keeps its line
// open, and the file is never cut.

#include <algorithm>
#include <cstring>
#include <string>

#include "recio/io/file_positioning.h"
#include "recio/io/io_statement.h"
#include "recio/io/record_reading.h"
#include "recio/io/record_writing.h"
#include "recio/io/unit_records.h"
#include "recio/platform/failure.h"
#include "recio/platform/files.h"

namespace recio {
namespace {

// The record after the last one read or written: the position rounded up to whole records.
int32_t record_number_at(const Unit& unit, int64_t position) {
  return static_cast<int32_t>((position + unit.record_length - 1) / unit.record_length);
}

// The file's size as the unit knows it, asked again when position lies at or beyond it; -1
// when it cannot be told.
int64_t known_size_beyond(Unit& unit, int64_t position) {
  if (unit.known_file_size > position) return unit.known_file_size;
  unit.known_file_size = platform::file_size(unit.descriptor);
  return unit.known_file_size;
}

// A record whose first RECL - 2 characters end in anything but CR LF is refused (6526): the
// unit stands at the record.
void check_line_end(IoStatement& s, int64_t start, const char* record) {
  const char* line_end = record + s.unit->record_length - file_line_end_length;
  if (line_end[0] == '\r' && line_end[1] == '\n') return;
  position_unit_at(*s.unit, start, ErrorLabel::read);
  s.fail(6526);
}

// The record at start, known to lie whole in the file and to fit the block, is read into the
// block in place: the block then holds the file's bytes from start to start + RECL. False
// when the file ended before them (another process cut it): the size is asked again then.
bool read_named_record(IoStatement& s, int64_t start) {
  Unit& unit = *s.unit;
  const int recl = unit.record_length;
  leave_write_mode(unit, ErrorLabel::read);
  const int64_t got = platform::read_in_place(unit.descriptor, start, unit.buffer.get(), static_cast<size_t>(recl));
  if (got < 0) raise_io_failure(6500, ErrorLabel::read, unit.name, "read failed: " + platform::last_failure().reason);
  if (got != recl) {
    unit.known_file_size = -1;
    position_unit_at(unit, start, ErrorLabel::read);
    return false;
  }
  unit.file_position = start + recl;
  unit.buffer_position = 0;
  unit.buffer_end = unit.buffer_file_bytes = recl;
  unit.last_read_ended_in_line_feed = true;
  unit.end_of_file_after_buffer = false;
  unit.at_end_of_file = false;
  check_line_end(s, start, unit.buffer.get());
  return true;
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
  // that its bytes never run into the record after it. A record that the statement names is
  // read into the block with one positioned read of exactly its bytes, its check included.
  RecordReading begin_input(IoStatement& s) const override {
    Unit& unit = *s.unit;
    write_out(unit, false, ErrorLabel::read);
    const int64_t start = s.record_number > 0 ? start_of_record(unit, s.record_number) : current_file_position(unit);
    if (s.record_number <= 0) record_number_from(s, start);
    const int64_t recl = unit.record_length;
    const int64_t size = known_size_beyond(unit, start + recl - 1);
    if (s.record_number > 0) {
      if (size >= 0 && start >= size) {
        position_unit_at(unit, size, ErrorLabel::read);
        unit.at_end_of_file = true;
        s.fail(6501);
      }
      if (start + recl <= size && recl <= unit.buffer_size && read_named_record(s, start)) return FileRecords::begin_input(s);
      if (unit.write_mode || current_file_position(unit) != start) position_unit_at(unit, start, ErrorLabel::read);
    }
    if (start % recl == 0 && size >= 0 && start + recl <= size) {
      // A record of a block that begins empty at it is checked in the block the statement
      // reads it from: one read for the record and its check.
      if (unit.buffer_position == unit.buffer_end && unit.file_position == start) {
        // After a record read in place the descriptor stands where that record began.
        platform::seek_to(unit.descriptor, unit.file_position);
        refill_buffer(unit, ErrorLabel::read);
        if (unit.buffer_file_bytes >= recl) {
          check_line_end(s, start, unit.buffer.get());
          return FileRecords::begin_input(s);
        }
      }
      char line_end[file_line_end_length] = {};
      const int64_t got = platform::read_in_place(unit.descriptor, start + recl - file_line_end_length, line_end,
                                                  file_line_end_length);
      if (got == file_line_end_length && (line_end[0] != '\r' || line_end[1] != '\n')) s.fail(6526);
    }
    return FileRecords::begin_input(s);
  }

  // The block may hold a record read in place, past which the descriptor did not move: the
  // descriptor goes to where the unit's bytes end before it reads on (the rest of a record
  // whose line end is at hand needs no read).
  CharsAtHand refill(IoStatement& s, const char* taken_from, const char* next) const override {
    platform::seek_to(s.unit->descriptor, s.unit->file_position);
    return FileRecords::refill(s, taken_from, next);
  }
  CharsAtHand skip_rest_of_record(IoStatement& s, const char* taken_from, const char* next) const override {
    // Bytes at hand that end in a line feed hold the one the skip stops at.
    const char* end = s.unit->buffer.get() + s.unit->buffer_end;
    if (next == end || end[-1] != '\n') platform::seek_to(s.unit->descriptor, s.unit->file_position);
    return FileRecords::skip_rest_of_record(s, taken_from, next);
  }

  // An advancing statement ends at the start of the record after its last. A non-advancing
  // one stands within the record it stopped in, however much of it it took (none at all: at
  // its start), and that record counts as read.
  void end_input(IoStatement& s) const override {
    FileRecords::end_input(s);
    Unit& unit = *s.unit;
    const int64_t position = current_file_position(unit);
    unit.record_number = s.advance ? record_number_at(unit, position)
                                   : static_cast<int32_t>(position / unit.record_length + 1);
  }
};

constexpr DirectFileRecords direct_file{};

}  // namespace

constinit const RecordTarget& direct_file_records = direct_file;

}  // namespace recio
