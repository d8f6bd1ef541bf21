#pragma once
// Ended output records on their way to the console or a file.

#include "recio/io/unit.h"
#include "recio/io/io_failure.h"
#include "recio/rt/invariant.h"

namespace recio {

// Writes a console record: its first character is the carriage-control character (unless
// the line was kept open by the record before, or the unit has list control); the line is
// left open. An empty record is one blank.
void write_console_record(Unit& unit, const char* chars, int n, bool keep_open, ErrorLabel label);

// Appends a file record and, unless the line is kept open, its CR LF to the block buffer.
void write_file_record(Unit& unit, const char* chars, int n, bool keep_open, ErrorLabel label);

// Appends n bytes as they are, or count bytes of the fill value, to the block buffer of a
// file unit in write mode: the records that are not lines, and the padding of fixed-length
// records.
void write_file_bytes(Unit& unit, const char* bytes, int64_t n, ErrorLabel label);
void write_file_fill(Unit& unit, char fill, int64_t count, ErrorLabel label);

// The bytes a file record's line end takes after its characters.
constexpr int file_line_end_length = 2;

// Ends a file record whose characters were built in the unit's block, up to record_end: its
// line end after them, as write_file_record appends it, and the block's fill past it. Inline:
// nearly every record of a sequential file ends here.
inline void end_file_record_in_block(Unit& unit, char* record_end) {
  // The room of a record built in the block leaves room for its line end.
  RECIO_ASSERT(record_end >= unit.buffer.get() + unit.buffer_position &&
                   record_end + file_line_end_length <= unit.buffer.get() + unit.buffer_size,
               "a record built in the block ends after the block's fill, with room for its line end");
  record_end[0] = '\r';
  record_end[1] = '\n';
  unit.buffer_position = static_cast<int>(record_end + file_line_end_length - unit.buffer.get());
  unit.record_started = false;
}

// Writes the bytes to the unit's descriptor. A failed write raises, with the label of the
// statement that writes, 6422 when there is no room (disk full, quota, file size limit),
// 6421 when it is refused, else 6424 with the system's reason.
void write_to_descriptor(Unit& unit, const char* bytes, int n, ErrorLabel label);

// Writes out the block buffer of a file unit in write mode. When the write fails, the bytes
// the file did not take stay in the block for the next write (see take_back_failed_output).
void flush_file_buffer(Unit& unit, ErrorLabel label);

// The console line end owed since the last record: CR LF when the line is open.
void end_console_line(Unit& unit, ErrorLabel label);

// File about to be written: moved to the current position and, when sequential, cut there;
// write mode entered. Raises 6425 when the file cannot be positioned or cut there.
void enter_write_mode(Unit& unit, bool sequential, ErrorLabel label = ErrorLabel::write);
// Sequential file about to be read: buffer written out, write mode left.
void leave_write_mode(Unit& unit, ErrorLabel label);

// After a failed write in an output statement that began at file offset start: the
// statement's own bytes are taken out of the block and, when some reached the file, the
// file is moved back to start (and, when sequential, cut there), so that the next record
// follows the last one written before the statement, whole. Bytes of earlier statements that
// the file did not take stay in the block, before the next statement's. When the file cannot
// be moved back or cut (a pipe, a device), partial_record_left is set.
void take_back_failed_output(Unit& unit, int64_t start, bool sequential);

}  // namespace recio
