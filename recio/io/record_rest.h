#pragma once
// The rest of a record that a non-advancing input statement leaves to the next statement.

#include "recio/io/unit.h"

namespace recio {

// The n characters at chars, the last ones taken from the unit's input before its next
// character, are its next characters again. They are the unit's own bytes: the ones still in
// the buffer are taken up again, and those of a buffer read before come back in front of what
// is left (the buffer grows when they do not fit beside it).
void return_rest_of_record(Unit& unit, const char* chars, int n);

}  // namespace recio
