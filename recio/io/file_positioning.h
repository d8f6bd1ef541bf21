#pragma once
// Where a file unit stands in its file, and moving it there: to a position, to the start of
// the record before a position.

#include <cstdint>

#include "recio/io/io_failure.h"
#include "recio/io/unit.h"

namespace recio {

// The byte offset in the file of the next byte the unit reads or writes: past the buffered
// output in write mode, at the first byte not yet taken when reading. Not meaningful while
// at_end_of_file is set (the unit stands at the end of the file then).
int64_t current_file_position(const Unit& unit);

// The byte offset of the end of the file. Raises 6433, with the system's reason, when the
// file cannot be positioned (a pipe, a terminal).
int64_t end_of_file_position(const Unit& unit, ErrorLabel label);

// Moves the unit to the position, as a unit that reads: the buffer emptied, write mode left,
// the end of file cleared. Raises 6433, with the system's reason, when the file cannot be
// positioned.
void position_unit_at(Unit& unit, int64_t position, ErrorLabel label);

// The start of the record before the position of a sequential formatted file: records end
// in LF (a CR before it belongs to the record), and a last record may have none. At the
// start of a record that is the start of the one before; within a record, its own start.
// Raises 6433 when the file cannot be positioned, and 6500 when it cannot be read back (the
// system's reason) or ends before the position (another process cut it shorter); the unit
// then stays where it stood.
int64_t start_of_record_before(Unit& unit, int64_t position, ErrorLabel label);

}  // namespace recio
