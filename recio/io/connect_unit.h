#pragma once
// Connecting a unit number to a file or device, from a checked request.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "recio/io/unit.h"

namespace recio {

enum class OpenStatus : uint8_t { old_file, new_file, scratch, replace, unknown };
enum class OpenPosition : uint8_t { asis, rewind, append };

// The values connect_unit works from, after the checks and defaults of open_unit.
struct OpenRequest {
  int32_t unit_number = 0;
  std::string file_name;  // trimmed; empty for a scratch file, which gets a made-up name
  OpenStatus status = OpenStatus::unknown;
  UnitKind kind = UnitKind::sequential_formatted;
  bool append = false;
  int32_t record_length = default_record_length;
  int32_t buffer_size = default_block_size;
  BlankMode blank = BlankMode::null;
  DelimiterMode delimiter = DelimiterMode::none;
  PadMode pad = PadMode::yes;
  std::optional<CarriageControl> carriage_control;
  std::optional<Action> action;
  ShareMode share = ShareMode::denynone;
  OpenPosition position = OpenPosition::asis;
};

// The device a file name stands for ("CON" for USER too): the name its units are connected
// under, and whether this platform has it. Empty for the name of a file.
struct DeviceName {
  std::string_view name;
  bool present = true;
};
std::optional<DeviceName> device_of_name(std::string_view file_name);

// Connects the unit and enters it in the unit table, or raises the error of the failure
// with the OPEN label naming the file. Returns the unit as it stands in its slot.
Unit& connect_unit(int32_t number, const OpenRequest& request);

// Opens a FIFO that was connected without ACTION, for the direction of the first statement
// on it: for reading or for writing, never both. Nothing for any other unit.
void open_at_first_statement(Unit& unit, bool for_input);

}  // namespace recio
