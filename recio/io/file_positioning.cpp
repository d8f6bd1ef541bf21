#include "recio/io/file_positioning.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "recio/platform/failure.h"
#include "recio/platform/files.h"

namespace recio {
namespace {

// Records are searched for back to front in pieces of this many bytes.
constexpr int64_t backward_piece = 512;

[[noreturn]] void fail_to_position(const Unit& unit, ErrorLabel label, const std::string& reason) {
  raise_io_failure(6433, label, unit.name, "file cannot be positioned: " + reason);
}

// A FIFO connected without ACTION= is not open yet; it has no position, as no pipe has.
void refuse_if_not_open(const Unit& unit, ErrorLabel label) {
  if (unit.opens_at_first_statement) fail_to_position(unit, label, platform::reason_of(platform::Failure::no_position));
}

// The file cannot be read back: the descriptor goes back to where the unit stands, so that
// the unit reads on from there as if nothing had been tried.
[[noreturn]] void fail_to_read_back(const Unit& unit, ErrorLabel label, const std::string& reason) {
  platform::seek_to(unit.descriptor, unit.file_position);
  raise_io_failure(6500, label, unit.name, "read failed: " + reason);
}

// Another process cut the file below the position: the records before it are not all there.
constexpr const char* file_cut_shorter =
    "the file ends before the unit's position (it was cut shorter)";

}  // namespace

int64_t current_file_position(const Unit& unit) {
  if (unit.write_mode) return unit.file_position + unit.buffer_position;
  // An LF supplied after a last line without one is no byte of the file.
  const int taken = std::min(unit.buffer_position, unit.buffer_file_bytes);
  return unit.file_position - unit.buffer_file_bytes + taken;
}

int64_t end_of_file_position(const Unit& unit, ErrorLabel label) {
  refuse_if_not_open(unit, label);
  const int64_t end = platform::seek_to_end(unit.descriptor);
  if (end < 0) fail_to_position(unit, label, platform::last_failure().reason);
  return end;
}

void position_unit_at(Unit& unit, int64_t position, ErrorLabel label) {
  refuse_if_not_open(unit, label);
  if (platform::seek_to(unit.descriptor, position) != position)
    fail_to_position(unit, label, platform::last_failure().reason);
  unit.file_position = position;
  unit.buffer_position = unit.buffer_end = unit.buffer_file_bytes = 0;
  unit.last_read_ended_in_line_feed = true;
  unit.end_of_file_after_buffer = false;
  unit.line_read = false;
  unit.write_mode = false;
  unit.record_started = false;
  unit.at_end_of_file = false;
  // A direct-access unit's last record read or written is the one before the position.
  if (is_direct_access(unit.kind) && unit.record_length > 0)
    unit.record_number = static_cast<int32_t>((position + unit.record_length - 1) / unit.record_length);
  // The next record begins at the new position, where the file is cut when it is written.
  unit.partial_record_left = false;
}

int64_t start_of_record_before(Unit& unit, int64_t position, ErrorLabel label) {
  // Asking for the end first tells a pipe (6433) from a file that cannot be read (6500).
  if (end_of_file_position(unit, label) < position)
    fail_to_read_back(unit, label, file_cut_shorter);
  char piece[backward_piece];
  // The LF just before a record's start ends the record before it: the search starts
  // before that LF.
  bool skip_line_end = true;
  int64_t end = position;
  while (end > 0) {
    const int64_t start = std::max<int64_t>(0, end - backward_piece);
    const auto size = static_cast<size_t>(end - start);
    const int64_t got = platform::read_at(unit.descriptor, start, piece, size);
    if (got < 0) fail_to_read_back(unit, label, platform::last_failure().reason);
    if (got != static_cast<int64_t>(size)) fail_to_read_back(unit, label, file_cut_shorter);
    for (int64_t i = end - start - 1; i >= 0; --i) {
      if (piece[i] != '\n') {
        skip_line_end = false;
        continue;
      }
      if (skip_line_end) {
        skip_line_end = false;
        continue;
      }
      return start + i + 1;
    }
    end = start;
  }
  return 0;
}

}  // namespace recio
