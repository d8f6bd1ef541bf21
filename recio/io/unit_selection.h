#pragma once
// The unit a data transfer statement works on, selected by its designator.

#include "recio/io/io_statement.h"

namespace recio {

// Selects the statement's unit (the console, a connected unit, or one connected now), picks
// the record target of its kind, and fails the statement when the target refuses it or the
// unit stands at its end of file.
void begin_statement_on_unit(IoStatement& s);

}  // namespace recio
