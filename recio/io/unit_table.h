#pragma once
// The units of the run: the console units, the internal-file unit, and 61 slots for units
// connected by open_unit or on first use.

#include <array>
#include <cstdint>
#include <optional>

#include "recio/io/unit.h"

namespace recio {

constexpr int unit_slot_count = 61;
constexpr int32_t lowest_unit_number = -32767;
constexpr int32_t highest_unit_number = 32767;

struct UnitSlot {
  bool used = false;
  int16_t number = 0;
  Unit unit;
};

// Creates the console units (one for both directions when standard input and standard
// output are both terminals) and the internal-file unit, with an empty unit table.
void set_up_units();

Unit& console_output_unit();
Unit& console_input_unit();
// The unit of every internal-file statement: it names them "internal" in reports.
Unit& internal_file_unit();

// The slot of a connected unit number, or null.
UnitSlot* find_unit_slot(int32_t number);
// The first free slot, or null when all are taken.
UnitSlot* free_unit_slot();
std::array<UnitSlot, unit_slot_count>& unit_slots();

// Closes one unit: a file marked delete on close (scratch, or closed with STATUS='DELETE')
// deleted when it is an ordinary file that its name still names (never a device or pipe
// reached by its path); the buffer written whenever the file stays; the file closed (never
// the standard streams). Errors carry the CLOSE label: a deletion refused for lack of access
// raises deletion_refused, a failing close 6424 with the system's reason; the descriptor is
// closed either way.
void close_unit(Unit& unit, bool program_ending, int32_t deletion_refused = 6404);

// Every slot in order, then the final line end of the console output unit. A failure is
// reported and the closing goes on with the next unit; returns false when one was reported.
bool close_all_units();

}  // namespace recio
