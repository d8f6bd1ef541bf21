#pragma once
// Ended output records on their way to the console or a file.

#include "recio/io/unit.h"
#include "recio/io/io_failure.h"

namespace recio {

// Writes a console record: its first character is the carriage-control character (unless
// the line was kept open by the record before, or the unit has list control); the line is
// left open. An empty record is one blank.
void write_console_record(Unit& unit, const char* chars, int n, bool keep_open, ErrorLabel label);

// Appends a file record and, unless the line is kept open, its CR LF to the block buffer.
void write_file_record(Unit& unit, const char* chars, int n, bool keep_open, ErrorLabel label);

// Writes the bytes to the unit's descriptor. A failed write raises, with the label of the
// statement that writes, 6422 when there is no room (disk full, quota, file size limit),
// 6421 when it is refused, else 6424 with the system's reason.
void write_to_descriptor(Unit& unit, const char* bytes, int n, ErrorLabel label);

// Writes out the block buffer of a file unit in write mode.
void flush_file_buffer(Unit& unit, ErrorLabel label);

// The console line end owed since the last record: CR LF when the line is open.
void end_console_line(Unit& unit, ErrorLabel label);

// Sequential file about to be written: cut at the current position, enter write mode.
// Raises 6425 when the file cannot be positioned or cut there.
void enter_write_mode(Unit& unit, ErrorLabel label = ErrorLabel::write);
// Sequential file about to be read: buffer written out, write mode left.
void leave_write_mode(Unit& unit, ErrorLabel label);

}  // namespace recio
