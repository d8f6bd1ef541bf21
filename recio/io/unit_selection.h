#pragma once
// The unit a data transfer statement works on, selected by its designator.

#include "recio/io/io_statement.h"

namespace recio {

// Selects the statement's unit (the console, a connected unit, or one connected now) and
// fails the statement when the unit cannot take records or stands at its end of file.
void begin_statement_on_unit(IoStatement& s);

}  // namespace recio
