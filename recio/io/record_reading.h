#pragma once
// Input records: the characters of the current record, fetched from the descriptor when the
// buffer is used up, and the skipping of what is left of a record.

#include "recio/io/unit.h"
#include "recio/io/io_failure.h"

namespace recio {

// Fills the empty buffer with the next piece of input: one typed line on a terminal, else up
// to the buffer size. Raises 6500 for a failed read, 6501 at the end of the input, 6407 for
// a typed line longer than the console takes.
void refill_buffer(Unit& unit, ErrorLabel label);

// Skips the rest of the current record: a terminal's line read is discarded (one is read
// first when none has been); elsewhere bytes are taken up to and including the next LF.
void skip_rest_of_record(Unit& unit, ErrorLabel label);

}  // namespace recio
