// INQUIRE: what a unit number or a file name is connected to, and how. Asking changes
// nothing: no buffer is written and no file is opened.

#include <climits>
#include <string_view>

#include "recio/io/connect_unit.h"
#include "recio/io/file_name.h"
#include "recio/io/file_positioning.h"
#include "recio/io/io_statement.h"
#include "recio/io/unit_table.h"
#include "recio/platform/failure.h"
#include "recio/platform/files.h"
#include "recio/recio.h"

namespace recio {
namespace {

// The CR LF that each record of a direct formatted file holds beyond its RECL characters.
constexpr int32_t direct_record_line_end = 2;

std::string_view yes_no(bool yes) { return yes ? "YES" : "NO"; }

bool is_formatted(UnitKind kind) {
  return kind == UnitKind::console || kind == UnitKind::sequential_formatted ||
         kind == UnitKind::direct_formatted || kind == UnitKind::internal;
}

bool is_unformatted(UnitKind kind) {
  return kind == UnitKind::sequential_unformatted || kind == UnitKind::direct_unformatted;
}

std::string_view form_of(UnitKind kind) {
  if (is_formatted(kind)) return "FORMATTED";
  return is_unformatted(kind) ? "UNFORMATTED" : "BINARY";
}

std::string_view action_text(Action action) {
  switch (action) {
    case Action::read: return "READ";
    case Action::write: return "WRITE";
    case Action::readwrite: return "READWRITE";
  }
  return "UNDEFINED";
}

std::string_view share_text(ShareMode share) {
  switch (share) {
    case ShareMode::denynone: return "DENYNONE";
    case ShareMode::denyrd: return "DENYRD";
    case ShareMode::denywr: return "DENYWR";
    case ShareMode::denyrw: return "DENYRW";
  }
  return "UNDEFINED";
}

std::string_view delim_text(DelimiterMode delimiter) {
  switch (delimiter) {
    case DelimiterMode::none: return "NONE";
    case DelimiterMode::apostrophe: return "APOSTROPHE";
    case DelimiterMode::quote: return "QUOTE";
  }
  return "UNDEFINED";
}

// REWIND at the start of the file, APPEND at its end, ASIS anywhere else (and on the
// console and devices, which have no place in a file).
std::string_view position_text(const Unit& unit) {
  if (is_direct_access(unit.kind)) return "UNDEFINED";
  if (unit.is_console() || unit.is_device) return "ASIS";
  if (unit.at_end_of_file) return "APPEND";
  const int64_t position = current_file_position(unit);
  if (position == 0) return "REWIND";
  // Output is always written at the end: the file was cut where writing began.
  if (unit.write_mode) return "APPEND";
  return position == platform::file_size(unit.descriptor) ? "APPEND" : "ASIS";
}

// The answers for a connection of the number to the unit, whose direction may be fixed
// (the console units that 0, 5 and 6 stand for).
void describe_connection(InquireResult& result, int32_t number, const Unit& unit, Action action) {
  const UnitKind kind = unit.kind;
  const bool formatted = is_formatted(kind);
  result.exist = true;
  result.opened = true;
  result.number = number;
  result.named = true;
  result.name = unit.console_alias ? "CON" : unit.name;
  result.access = is_direct_access(kind) ? "DIRECT" : "SEQUENTIAL";
  result.sequential = yes_no(!is_direct_access(kind));
  result.direct = yes_no(is_direct_access(kind));
  result.form = form_of(kind);
  result.formatted = yes_no(formatted);
  result.unformatted = yes_no(is_unformatted(kind));
  result.recl = kind == UnitKind::direct_formatted ? unit.record_length - direct_record_line_end
                                                   : unit.record_length;
  // After the last record number there is no next record: NEXTREC is undefined (0).
  result.nextrec = is_direct_access(kind) && unit.record_number < INT32_MAX ? unit.record_number + 1 : 0;
  result.position = position_text(unit);
  result.action = result.mode = action_text(action);
  result.read = yes_no(action != Action::write);
  result.write = yes_no(action != Action::read);
  result.readwrite = yes_no(action == Action::readwrite);
  if (formatted) {
    result.blank = unit.blank == BlankMode::zero ? "ZERO" : "NULL";
    result.delim = delim_text(unit.delimiter);
    result.pad = yes_no(unit.pad == PadMode::yes);
    result.carriagecontrol = unit.carriage_control == CarriageControl::list ? "LIST" : "CLASSIC";
  }
  result.blocksize = unit.buffer_size;
  result.share = share_text(unit.share);
}

// A number connected by OPEN (or on first use), or one of the numbers that stand for the
// console while they are not connected.
bool describe_unit(InquireResult& result, int32_t number) {
  if (const UnitSlot* slot = find_unit_slot(number)) {
    const Unit& unit = slot->unit;
    if (unit.console_alias) {
      describe_connection(result, number, console_output_unit(), Action::readwrite);
      result.name = "CON";
    } else {
      describe_connection(result, number, unit, unit.action);
    }
    return true;
  }
  if (number == 5) {
    describe_connection(result, number, console_input_unit(), Action::read);
    return true;
  }
  if (number == 0 || number == 6) {
    describe_connection(result, number, console_output_unit(), Action::write);
    return true;
  }
  return false;
}

void inquire_by_unit(InquireResult& result, int32_t number) {
  if (number < lowest_unit_number || number > highest_unit_number) return;
  result.exist = true;
  describe_unit(result, number);
}

// The slot of a unit connected to the device, or null.
const UnitSlot* slot_of_device(std::string_view device) {
  for (const UnitSlot& slot : unit_slots()) {
    if (!slot.used) continue;
    if (device == "CON" ? slot.unit.console_alias : slot.unit.is_device && slot.unit.name == device)
      return &slot;
  }
  return nullptr;
}

const UnitSlot* slot_of_file(const platform::FileIdentity& identity) {
  for (const UnitSlot& slot : unit_slots())
    if (slot.used && slot.unit.has_file_identity &&
        platform::FileIdentity{slot.unit.file_device, slot.unit.file_index} == identity)
      return &slot;
  return nullptr;
}

void inquire_by_name(InquireResult& result, std::string_view given) {
  const std::string name = trimmed_file_name(given);
  // A name the operating system would see shorter, or one longer than a file name may be, is
  // no file of ours.
  if (name.empty() || name.find('\0') != std::string::npos || name.size() > max_file_name_length) return;
  result.named = true;
  result.name = name;
  if (const std::optional<DeviceName> device = device_of_name(name)) {
    result.name = std::string(device->name);
    result.exist = device->present;
    if (const UnitSlot* slot = slot_of_device(device->name)) describe_unit(result, slot->number);
    return;
  }
  const std::optional<platform::FileIdentity> identity = platform::identity_of_path(name.c_str());
  if (!identity) {
    const platform::Failure kind = platform::last_failure().kind;
    if (kind == platform::Failure::no_such_file || kind == platform::Failure::not_a_directory) return;
    raise_io_failure(6440, ErrorLabel::inquire, name);
  }
  result.exist = true;
  if (const UnitSlot* slot = slot_of_file(*identity)) describe_unit(result, slot->number);
}

}  // namespace

int32_t inquire_unit(int32_t unit, InquireResult& result, int32_t flags) {
  result = InquireResult{};
  return run_unit_statement(ErrorLabel::inquire, (flags & unit_error_return) != 0,
                            [&result, unit] { inquire_by_unit(result, unit); });
}

int32_t inquire_file(const char* name, int32_t length, InquireResult& result, int32_t flags) {
  result = InquireResult{};
  const std::string_view given = name == nullptr || length <= 0
                                     ? std::string_view()
                                     : std::string_view(name, static_cast<size_t>(length));
  return run_unit_statement(ErrorLabel::inquire, (flags & unit_error_return) != 0,
                            [&result, given] { inquire_by_name(result, given); });
}

}  // namespace recio
