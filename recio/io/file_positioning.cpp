#include "recio/io/file_positioning.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "recio/io/record_writing.h"
#include "recio/platform/files.h"

namespace recio {
namespace {

// Records are searched for back to front in pieces of this many bytes.
constexpr int64_t backward_piece = 512;

}  // namespace

int64_t current_file_position(const Unit& unit) {
  if (unit.write_mode) return unit.file_position + unit.buffer_position;
  // An LF supplied after a last line without one is no byte of the file.
  const int taken = std::min(unit.buffer_position, unit.buffer_file_bytes);
  return unit.file_position - unit.buffer_file_bytes + taken;
}

void finish_written_records(Unit& unit, ErrorLabel label) {
  if (!unit.write_mode) return;
  if (unit.record_started && unit.is_sequential_file())
    write_file_record(unit, "", 0, false, label);
  flush_file_buffer(unit, label);
}

void position_unit_at(Unit& unit, int64_t position, ErrorLabel label) {
  if (platform::seek_to(unit.descriptor, position) != position)
    raise_io_failure(6433, label, unit.name,
                     std::string("file cannot be positioned: ") + std::strerror(errno));
  unit.file_position = position;
  unit.buffer_position = unit.buffer_end = unit.buffer_file_bytes = 0;
  unit.last_read_ended_in_line_feed = true;
  unit.end_of_file_after_buffer = false;
  unit.line_read = false;
  unit.write_mode = false;
  unit.record_started = false;
  unit.at_end_of_file = false;
}

int64_t start_of_record_before(Unit& unit, int64_t position, ErrorLabel label) {
  char piece[backward_piece];
  // The LF just before a record's start ends the record before it: the search starts
  // before that LF.
  bool skip_line_end = true;
  int64_t end = position;
  while (end > 0) {
    const int64_t start = std::max<int64_t>(0, end - backward_piece);
    const auto size = static_cast<size_t>(end - start);
    if (platform::read_at(unit.descriptor, start, piece, size) != static_cast<ssize_t>(size))
      raise_io_failure(6500, label, unit.name);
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
