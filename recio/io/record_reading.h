#pragma once
// Input records of a unit: the characters of the current record, fetched from the descriptor
// when the buffer is used up, and the skipping of what is left of a record. A file's records
// and the console's lines are read alike; the console checks the lines it reads.

#include "recio/io/unit.h"
#include "recio/io/io_failure.h"

namespace recio {

// Fills the empty buffer of a file unit with the next piece of input, up to the buffer size.
// Raises 6500 for a failed read, 6501 at the end of the input.
void refill_buffer(Unit& unit, ErrorLabel label);

// refill_buffer for a console unit: one typed line on a terminal, and also 6407 for a typed
// line longer than the console takes; a line of Ctrl-Z ends the input.
void refill_console_buffer(Unit& unit, ErrorLabel label);

// Skips the rest of the current record of a file unit: bytes are taken up to and including
// the next LF.
void skip_rest_of_file_record(Unit& unit, ErrorLabel label);

// skip_rest_of_file_record for a console unit: a terminal's line read is discarded (one is
// read first when none has been).
void skip_rest_of_console_record(Unit& unit, ErrorLabel label);

}  // namespace recio
