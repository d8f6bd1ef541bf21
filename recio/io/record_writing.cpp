#include "recio/io/record_writing.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

#include "recio/io/byte_copy.h"
#include "recio/io/carriage_control.h"
#include "recio/platform/system_calls.h"

namespace recio {

void write_to_descriptor(Unit& unit, const char* bytes, int n, ErrorLabel label) {
  if (n <= 0) return;
  platform::WriteResult result = platform::write_all(unit.descriptor, bytes, static_cast<size_t>(n));
  if (result == platform::WriteResult::written || result == platform::WriteResult::failed) return;
  // The line end owed on a console that refuses bytes would only fail again at the end.
  unit.line_open = false;
  raise_io_failure(result == platform::WriteResult::disk_full ? 6422 : 6421, label, unit.name);
}

void end_console_line(Unit& unit, ErrorLabel label) {
  if (!unit.line_open) return;
  unit.line_open = false;
  write_to_descriptor(unit, "\r\n", 2, label);
}

void write_console_record(Unit& unit, const char* chars, int n, bool keep_open, ErrorLabel label) {
  if (n == 0) {
    chars = " ";
    n = 1;
  }
  if (!unit.record_started) {
    const ConsolePrefix prefix =
        console_record_prefix(unit.carriage_control, unit.line_open, chars[0]);
    write_to_descriptor(unit, prefix.bytes.data(), static_cast<int>(prefix.bytes.size()), label);
    chars += prefix.control_length;
    n -= prefix.control_length;
  }
  // A long record reaches the console in parts of the console buffer's size.
  while (n > 0) {
    int part = std::min(n, console_buffer_size);
    write_to_descriptor(unit, chars, part, label);
    chars += part;
    n -= part;
  }
  unit.line_open = true;
  unit.record_started = keep_open;
}

void flush_file_buffer(Unit& unit, ErrorLabel label) {
  if (!unit.write_mode || unit.buffer_position == 0) return;
  int n = unit.buffer_position;
  unit.buffer_position = 0;
  write_to_descriptor(unit, unit.buffer.get(), n, label);
  unit.file_position += n;
}

namespace {

void append_to_block(Unit& unit, const char* bytes, int n, ErrorLabel label) {
  while (n > 0) {
    if (unit.buffer_position == unit.buffer_size) flush_file_buffer(unit, label);
    int part = std::min(n, unit.buffer_size - unit.buffer_position);
    std::memcpy(unit.buffer.get() + unit.buffer_position, bytes, static_cast<size_t>(part));
    unit.buffer_position += part;
    bytes += part;
    n -= part;
  }
}

}  // namespace

void write_file_record(Unit& unit, const char* chars, int n, bool keep_open, ErrorLabel label) {
  // The common case: the record and its line end fit in the block as it stands.
  if (!keep_open && n <= unit.buffer_size - unit.buffer_position - 2) {
    char* at = unit.buffer.get() + unit.buffer_position;
    copy_bytes(at, chars, n);
    at[n] = '\r';
    at[n + 1] = '\n';
    unit.buffer_position += n + 2;
    unit.record_started = false;
    return;
  }
  append_to_block(unit, chars, n, label);
  if (!keep_open) append_to_block(unit, "\r\n", 2, label);
  unit.record_started = keep_open;
}

void enter_write_mode(Unit& unit) {
  if (unit.write_mode) return;
  // The next record begins where reading stopped; nothing after it survives.
  int taken = std::min(unit.buffer_position, unit.buffer_file_bytes);
  int64_t position = unit.file_position - unit.buffer_file_bytes + taken;
  platform::system_calls().seek(unit.descriptor, static_cast<off_t>(position), SEEK_SET);
  platform::system_calls().truncate(unit.descriptor, static_cast<off_t>(position));
  unit.file_position = position;
  unit.buffer_position = 0;
  unit.buffer_end = 0;
  unit.buffer_file_bytes = 0;
  unit.write_mode = true;
}

void leave_write_mode(Unit& unit, ErrorLabel label) {
  if (!unit.write_mode) return;
  flush_file_buffer(unit, label);
  unit.write_mode = false;
  unit.buffer_position = 0;
  unit.buffer_end = 0;
}

}  // namespace recio
