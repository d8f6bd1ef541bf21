// CLOSE, REWIND, BACKSPACE and ENDFILE: the statements that close a unit or move it within
// its file. Each runs as the statement in progress with its own label; the console and
// devices have no place in a file to move to.

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "recio/io/connection.h"
#include "recio/io/file_positioning.h"
#include "recio/io/io_statement.h"
#include "recio/io/keyword.h"
#include "recio/io/record_target.h"
#include "recio/io/statement_stack.h"
#include "recio/io/unit_table.h"
#include "recio/platform/files.h"
#include "recio/platform/descriptors.h"
#include "recio/recio.h"

namespace recio {
namespace {

void check_unit_number(int32_t number) {
  if (number < lowest_unit_number || number > highest_unit_number)
    raise_io_failure(6314, ErrorLabel::generic);
}

// A statement begun between the calls of a READ or WRITE may not pull that one's unit away:
// not by closing it, moving it, ending its file, nor by connecting the number that the
// statement is still to select. The report names the unit's file, none before it has one.
void refuse_if_in_use(int32_t number, std::string_view name, ErrorLabel label) {
  if (unit_in_use_beneath_top(number)) raise_io_failure(6439, label, name);
}

// The file unit a positioning statement works on, or null for the console and devices, on
// which it does nothing. An unconnected number is connected first as a statement of the
// direction would connect it; 0, 5 and 6 stand for the console.
Unit* file_unit_to_position(int32_t number, bool as_input, ErrorLabel label) {
  check_unit_number(number);
  Unit* unit = nullptr;
  if (UnitSlot* slot = find_unit_slot(number)) {
    unit = &slot->unit;
  } else if (number == 0 || number == 5 || number == 6) {
    return nullptr;
  } else {
    refuse_if_in_use(number, {}, label);
    unit = &connect_implicitly(number, as_input);
  }
  if (unit->is_console() || unit->is_device || unit->console_alias) return nullptr;
  refuse_if_in_use(number, unit->name, label);
  return unit;
}

// ---- CLOSE ----

enum class CloseStatus : uint8_t { keep, remove };

struct CloseKeyword {
  std::string_view word;
  CloseStatus status;
};
constexpr std::array<CloseKeyword, 2> close_keywords{{
    {"KEEP", CloseStatus::keep},
    {"DELETE", CloseStatus::remove},
}};

// The STATUS= of CLOSE, or the default of the connection (a scratch file is deleted).
CloseStatus close_status(OpenText status, const Unit* unit) {
  if (status.text == nullptr)
    return unit != nullptr && unit->delete_on_close ? CloseStatus::remove : CloseStatus::keep;
  for (const CloseKeyword& keyword : close_keywords)
    if (keyword_matches(status.text, status.length, keyword.word)) return keyword.status;
  raise_io_failure(6430, ErrorLabel::generic);
}

void close_connected_unit(UnitSlot& slot, OpenText status_text) {
  Unit& unit = slot.unit;
  const CloseStatus status = close_status(status_text, &unit);
  refuse_if_in_use(slot.number, unit.name, ErrorLabel::close);
  // A number connected to the console goes back to the console; nothing is closed.
  if (unit.console_alias) {
    slot.used = false;
    return;
  }
  const bool scratch = unit.delete_on_close;
  if (scratch && status == CloseStatus::keep) raise_io_failure(6431, ErrorLabel::close, unit.name);
  // Devices are closed, never deleted.
  unit.delete_on_close = status == CloseStatus::remove && !unit.is_device;
  // The number is free, and the buffer let go, also when the closing fails: the file is
  // closed all the same.
  slot.used = false;
  try {
    close_unit(unit, false, scratch ? 6404 : 6432);
  } catch (const IoFailure&) {
    slot.unit = Unit{};
    throw;
  }
  slot.unit = Unit{};
}

// ---- REWIND, BACKSPACE, ENDFILE ----

// What the unit owes its file is written out first, a record kept open with its line end.
void rewind_file(Unit& unit) {
  record_target_of(unit).write_out(unit, true, ErrorLabel::rewind);
  position_unit_at(unit, 0, ErrorLabel::rewind);
}

// BACKSPACE and ENDFILE are what the unit's kind makes of them.
void backspace_file(Unit& unit) { record_target_of(unit).backspace(unit); }
void end_file(Unit& unit) { record_target_of(unit).end_file(unit); }

}  // namespace

int32_t close_unit(int32_t unit, OpenText status, int32_t flags) {
  return run_unit_statement(ErrorLabel::close, (flags & unit_error_return) != 0, [unit, status] {
    check_unit_number(unit);
    UnitSlot* slot = find_unit_slot(unit);
    if (slot == nullptr) {
      // Nothing to close; the STATUS= value is checked all the same.
      close_status(status, nullptr);
      return;
    }
    close_connected_unit(*slot, status);
  });
}

int32_t rewind_unit(int32_t unit, int32_t flags) {
  return run_unit_statement(ErrorLabel::rewind, (flags & unit_error_return) != 0, [unit] {
    if (Unit* file = file_unit_to_position(unit, true, ErrorLabel::rewind)) rewind_file(*file);
  });
}

int32_t backspace_unit(int32_t unit, int32_t flags) {
  return run_unit_statement(ErrorLabel::backspace, (flags & unit_error_return) != 0, [unit] {
    if (Unit* file = file_unit_to_position(unit, true, ErrorLabel::backspace))
      backspace_file(*file);
  });
}

int32_t endfile_unit(int32_t unit, int32_t flags) {
  return run_unit_statement(ErrorLabel::endfile, (flags & unit_error_return) != 0, [unit] {
    if (Unit* file = file_unit_to_position(unit, false, ErrorLabel::endfile)) end_file(*file);
  });
}

}  // namespace recio
