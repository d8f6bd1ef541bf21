#pragma once
// Connecting a unit number that a statement names but nobody has connected.

#include <cstdint>

#include "recio/io/unit.h"

namespace recio {

// Connects the number as a sequential formatted file with the OPEN defaults (STATUS 'OLD'
// for input, 'UNKNOWN' for output), its name from the command line or asked at the console.
// Errors carry the OPEN label.
Unit& connect_implicitly(int32_t number, bool for_input);

}  // namespace recio
