#include "recio/io/unit_table.h"

#include <cstring>
#include <new>
#include <string>

#include "recio/edit/repeat_values.h"
#include "recio/io/carried_blanks.h"
#include "recio/io/record_target.h"
#include "recio/platform/failure.h"
#include "recio/platform/files.h"
#include "recio/platform/share_locks.h"
#include "recio/platform/descriptors.h"
#include "recio/io/io_failure.h"

namespace recio {
namespace {

Unit internal_file_unit_at_start() {
  Unit unit;
  unit.name = "internal";
  unit.kind = UnitKind::internal;
  return unit;
}

struct Units {
  Unit console_output;
  Unit console_input;
  Unit internal_file = internal_file_unit_at_start();
  std::array<UnitSlot, unit_slot_count> slots;
};

Units& units() {
  static Units the_units;
  return the_units;
}

void set_up_console_unit(Unit& unit, int descriptor, bool reads_terminal) {
  unit = Unit{};
  unit.name = "CON";
  unit.kind = UnitKind::console;
  unit.descriptor = descriptor;
  unit.reads_terminal = reads_terminal;
  unit.carriage_control = CarriageControl::first_character;
  give_buffer(unit, console_buffer_size);
}

}  // namespace

void give_buffer(Unit& unit, int size) {
  unit.buffer.reset(new (std::nothrow) char[static_cast<size_t>(size)]);
  if (unit.buffer == nullptr) raise_io_failure(6772, ErrorLabel::open, unit.name);
  unit.buffer_size = size;
  unit.buffer_position = unit.buffer_end = unit.buffer_file_bytes = 0;
}

void set_up_units() {
  run_reporting_failures([] {
    Units& all = units();
    const bool input_terminal = platform::is_terminal(0);
    const bool output_terminal = platform::is_terminal(1);
    // The console units' descriptors are fixed for the run: output 1, input 0.
    set_up_console_unit(all.console_output, 1, input_terminal);
    set_up_console_unit(all.console_input, 0, input_terminal);
    all.console_output.serves_both_directions = input_terminal && output_terminal;
    all.internal_file = internal_file_unit_at_start();
    for (UnitSlot& slot : all.slots) slot = UnitSlot{};
    // A fresh run owes no blanks and holds no repeat values.
    carry_blanks(0);
    const int32_t no_values[repeat_value_capacity] = {};
    store_repeat_values(no_values, repeat_value_capacity);
  });
}

Unit& console_output_unit() { return units().console_output; }

Unit& internal_file_unit() { return units().internal_file; }

// One unit serves both directions when both streams are terminals: it writes standard output
// and reads standard input.
Unit& console_input_unit() {
  Units& all = units();
  return all.console_output.serves_both_directions ? all.console_output : all.console_input;
}

std::array<UnitSlot, unit_slot_count>& unit_slots() { return units().slots; }

UnitSlot* find_unit_slot(int32_t number) {
  for (UnitSlot& slot : units().slots)
    if (slot.used && slot.number == number) return &slot;
  return nullptr;
}

UnitSlot* free_unit_slot() {
  for (UnitSlot& slot : units().slots)
    if (!slot.used) return &slot;
  return nullptr;
}

namespace {

// Whether the unit's name still names the file it is connected to: a file removed or
// replaced under that name since is not the unit's to delete.
bool name_still_names_file(const Unit& unit) {
  if (!unit.has_file_identity) return true;
  const std::optional<platform::FileIdentity> now = platform::identity_of_path(unit.name.c_str());
  return now && *now == platform::FileIdentity{unit.file_device, unit.file_index};
}

enum class Deletion : uint8_t { kept, deleted, refused };

// Deletes the file of a unit marked delete on close, while its descriptor is still open, so
// that a file that stays can still get its buffer: only an ordinary file that the unit's name
// still names (a device or pipe reached by its path stays).
Deletion delete_file(const Unit& unit) {
  if (!unit.delete_on_close || unit.is_device || !platform::is_regular_file(unit.descriptor) ||
      !name_still_names_file(unit))
    return Deletion::kept;
  if (platform::remove_file(unit.name)) return Deletion::deleted;
  const platform::Failure kind = platform::last_failure().kind;
  return kind == platform::Failure::refused || kind == platform::Failure::read_only ? Deletion::refused : Deletion::kept;
}

// Closes the unit's descriptor (never a standard stream); the descriptor is gone whatever
// close says. Returns empty, or the reason of a close that failed.
std::string close_descriptor(Unit& unit) {
  const int descriptor = unit.descriptor;
  unit.descriptor = -1;
  if (descriptor <= 2) return {};
  if (unit.has_file_identity) platform::drop_share_marks(descriptor);
  if (platform::close_file(descriptor)) return {};
  return platform::last_failure().reason;
}

// Writes out what the unit still owes its file or console. A non-advancing record still open
// gets its line end, except at the end of the program.
void write_out_unit(Unit& unit, bool program_ending, ErrorLabel label) {
  record_target_of(unit).write_out(unit, !program_ending, label);
}

}  // namespace

void close_unit(Unit& unit, bool program_ending, int32_t deletion_refused) {
  const ErrorLabel label = ErrorLabel::close;
  const Deletion deletion = delete_file(unit);
  try {
    // The buffer goes out whenever the file stays, also when its deletion was refused.
    if (deletion != Deletion::deleted) write_out_unit(unit, program_ending, label);
  } catch (const IoFailure&) {
    // The file is let go all the same: a unit that failed to write is closed.
    close_descriptor(unit);
    throw;
  }
  const std::string close_error = close_descriptor(unit);
  if (deletion == Deletion::refused) raise_io_failure(deletion_refused, label, unit.name);
  // A failing close may mean that written bytes never reached the file; it matters only for a
  // file that stays.
  if (!close_error.empty() && deletion != Deletion::deleted)
    raise_io_failure(6424, label, unit.name, "write failed when the file was closed: " + close_error);
}

bool close_all_units() {
  // Every unit is closed even after a failure, so that no other file loses its data; the
  // first failure is the one reported.
  bool reported = false;
  auto close_reporting = [&reported](auto work) {
    try {
      work();
    } catch (const IoFailure& failure) {
      if (!reported) write_io_failure_report(failure);
      reported = true;
    }
  };
  for (UnitSlot& slot : units().slots) {
    if (!slot.used) continue;
    slot.used = false;
    close_reporting([&slot] { close_unit(slot.unit, true); });
  }
  close_reporting([] {
    Unit& console = units().console_output;
    record_target_of(console).write_out(console, false, ErrorLabel::close);
  });
  return !reported;
}

}  // namespace recio
