#include "recio/io/record_writing.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>

#include "recio/edit/byte_copy.h"
#include "recio/io/carriage_control.h"
#include "recio/platform/system_calls.h"

namespace recio {
namespace {

struct WriteFailure {
  int error;
  int32_t number;
  std::string_view message;
};

// A failed write by its cause: no room (6422), refused (6421); any other cause is 6424 with
// the system's reason.
constexpr std::array<WriteFailure, 6> write_failures{{
    {ENOSPC, 6422, "write failed: the disk is full"},
    {EDQUOT, 6422, "write failed: the disk quota is used up"},
    {EFBIG, 6422, "write failed: the file has reached the size limit"},
    {EACCES, 6421, "write refused: access denied or region locked"},
    {EPERM, 6421, "write refused: access denied or region locked"},
    {EBADF, 6421, "write refused: not open for writing"},
}};

[[noreturn]] void fail_write(const Unit& unit, int error, ErrorLabel label) {
  for (const WriteFailure& failure : write_failures)
    if (failure.error == error) raise_io_failure(failure.number, label, unit.name, failure.message);
  const std::string reason = error != 0 ? std::strerror(error) : "no byte was taken";
  raise_io_failure(6424, label, unit.name, "write failed: " + reason);
}

}  // namespace

void write_to_descriptor(Unit& unit, const char* bytes, int n, ErrorLabel label) {
  if (n <= 0) return;
  if (platform::write_all(unit.descriptor, bytes, static_cast<size_t>(n))) return;
  const int error = errno;
  // The line end owed on a console that failed would only fail again at the end.
  unit.line_open = false;
  fail_write(unit, error, label);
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

// write_file_record in general: a record kept open, or one that fills the block and goes on
// in the next. Out of line, so that the common record pays for none of it.
[[gnu::noinline]] void write_file_record_in_parts(Unit& unit, const char* chars, int n, bool keep_open,
                                                  ErrorLabel label) {
  append_to_block(unit, chars, n, label);
  if (!keep_open) append_to_block(unit, "\r\n", 2, label);
  unit.record_started = keep_open;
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
  write_file_record_in_parts(unit, chars, n, keep_open, label);
}

namespace {

// Moves a file to the position where writing begins and cuts it there. A pipe, a FIFO or a
// device has no position and cannot be cut: they just go on. A file that is not open for
// writing cannot be cut either, and its first write is refused. Any other failure would put
// the records in the wrong place or leave old contents after them.
void cut_at(const Unit& unit, int64_t position, ErrorLabel label) {
  auto& calls = platform::system_calls();
  if (calls.seek(unit.descriptor, static_cast<off_t>(position), SEEK_SET) < 0 && errno != ESPIPE)
    raise_io_failure(6425, label, unit.name, std::string("file position cannot be set: ") + std::strerror(errno));
  int cut;
  do {
    cut = calls.truncate(unit.descriptor, static_cast<off_t>(position));
  } while (cut != 0 && errno == EINTR);
  if (cut != 0 && errno != EINVAL && errno != EBADF && errno != ESPIPE)
    raise_io_failure(6425, label, unit.name, std::string("file cannot be cut at the write position: ") + std::strerror(errno));
}

}  // namespace

void enter_write_mode(Unit& unit, ErrorLabel label) {
  if (unit.write_mode) return;
  // The next record begins where reading stopped; nothing after it survives.
  int taken = std::min(unit.buffer_position, unit.buffer_file_bytes);
  int64_t position = unit.file_position - unit.buffer_file_bytes + taken;
  cut_at(unit, position, label);
  unit.file_position = position;
  unit.buffer_position = 0;
  unit.buffer_end = 0;
  unit.buffer_file_bytes = 0;
  // What was read before is gone: a read that stopped within a record must not make the end
  // of the file after the new records look like a last line without its line end.
  unit.last_read_ended_in_line_feed = true;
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
