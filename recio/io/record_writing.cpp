#include "recio/io/record_writing.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "recio/edit/byte_copy.h"
#include "recio/io/carriage_control.h"
#include "recio/platform/failure.h"
#include "recio/platform/files.h"
#include "recio/platform/descriptors.h"
#include "recio/rt/invariant.h"

namespace recio {
namespace {

using platform::Failure;

// A failed write by its cause: no room (6422), refused (6421); any other cause is 6424 with
// the system's reason.
[[noreturn]] void fail_write(const Unit& unit, const platform::FailureCause& cause, ErrorLabel label) {
  IoFailure failure{6424, label, unit.name, "write failed: ", true};
  switch (cause.kind) {
    case Failure::done: failure.message += "no byte was taken"; break;
    case Failure::no_room:
      failure.number = 6422;
      failure.message += cause.reason;
      break;
    case Failure::refused:
      failure.number = 6421;
      failure.message = "write refused: access denied or region locked";
      break;
    case Failure::not_open_for_it:
      failure.number = 6421;
      failure.message = "write refused: not open for writing";
      break;
    default: failure.message += cause.reason; break;
  }
  throw failure;
}

}  // namespace

void write_to_descriptor(Unit& unit, const char* bytes, int n, ErrorLabel label) {
  if (n <= 0) return;
  if (platform::write_all(unit.descriptor, bytes, static_cast<size_t>(n))) return;
  const platform::FailureCause error = platform::last_failure();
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

namespace {

// Writes out the block of a unit in write mode. Afterwards the block is empty, or the write
// failed: then the bytes the file took are the file's (the unit's file position is where the
// file now ends) and those it did not take move to the front of the block, where the next
// write out of the block takes them up again. No byte a statement wrote is dropped here.
void write_out_block(Unit& unit, ErrorLabel label) {
  const int n = unit.buffer_position;
  if (n == 0) return;
  char* block = unit.buffer.get();
  size_t taken = 0;
  const bool done = platform::write_all(unit.descriptor, block, static_cast<size_t>(n), &taken);
  const platform::FailureCause error = done ? platform::FailureCause{} : platform::last_failure();
  unit.file_position += static_cast<int64_t>(taken);
  const int left = n - static_cast<int>(taken);
  if (left > 0) std::memmove(block, block + taken, static_cast<size_t>(left));
  unit.buffer_position = left;
  if (!done) fail_write(unit, error, label);
  RECIO_ASSERT(left == 0, "a block written out without failure is empty");
}

}  // namespace

void flush_file_buffer(Unit& unit, ErrorLabel label) {
  if (unit.write_mode) write_out_block(unit, label);
}

namespace {

// The block is full only in write mode, and writing it out either empties it or raises: every
// part copied is at least one byte.
void append_to_block(Unit& unit, const char* bytes, int n, ErrorLabel label) {
  while (n > 0) {
    if (unit.buffer_position == unit.buffer_size) write_out_block(unit, label);
    int part = std::min(n, unit.buffer_size - unit.buffer_position);
    RECIO_ASSERT(part > 0, "a block being filled has room after it is written out");
    std::memcpy(unit.buffer.get() + unit.buffer_position, bytes, static_cast<size_t>(part));
    unit.buffer_position += part;
    bytes += part;
    n -= part;
  }
}

}  // namespace

void write_file_bytes(Unit& unit, const char* bytes, int64_t n, ErrorLabel label) {
  if (n >= unit.buffer_size && n > unit.buffer_size - unit.buffer_position) {
    // Bytes that would fill the block at least once go to the file straight from where they
    // lie, after the block is written out so that they follow its bytes. A failed write
    // leaves the file holding what it took, as a block written out does.
    write_out_block(unit, label);
    size_t taken = 0;
    const bool done = platform::write_all(unit.descriptor, bytes, static_cast<size_t>(n), &taken);
    const platform::FailureCause error = done ? platform::FailureCause{} : platform::last_failure();
    unit.file_position += static_cast<int64_t>(taken);
    if (!done) fail_write(unit, error, label);
    return;
  }
  while (n > 0) {
    const int part = static_cast<int>(std::min<int64_t>(n, INT32_MAX));
    append_to_block(unit, bytes, part, label);
    bytes += part;
    n -= part;
  }
}

void write_file_fill(Unit& unit, char fill, int64_t count, ErrorLabel label) {
  std::array<char, 256> fills;
  fills.fill(fill);
  while (count > 0) {
    const int part = static_cast<int>(std::min<int64_t>(count, fills.size()));
    append_to_block(unit, fills.data(), part, label);
    count -= part;
  }
}

namespace {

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
  RECIO_ASSERT(unit.buffer_position <= unit.buffer_size, "a block in write mode is filled up to its size at most");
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

// Moves a file to the position where writing begins and, when sequential, cuts it there. A
// pipe, a FIFO or a device has no position and cannot be cut: they just go on. A file that is
// not open for writing cannot be cut either, and its first write is refused. Any other
// failure would put the records in the wrong place or leave old contents after them.
void cut_at(const Unit& unit, int64_t position, bool sequential, ErrorLabel label) {
  if (platform::seek_to(unit.descriptor, position) < 0 && platform::last_failure().kind != Failure::no_position)
    raise_io_failure(6425, label, unit.name, "file position cannot be set: " + platform::last_failure().reason);
  // A direct-access file keeps every record: the records written replace those in their place.
  if (!sequential) return;
  if (platform::cut_file(unit.descriptor, position)) return;
  const platform::FailureCause cause = platform::last_failure();
  if (cause.kind != Failure::not_applicable && cause.kind != Failure::not_open_for_it && cause.kind != Failure::no_position)
    raise_io_failure(6425, label, unit.name, "file cannot be cut at the write position: " + cause.reason);
}

}  // namespace

void enter_write_mode(Unit& unit, bool sequential, ErrorLabel label) {
  if (unit.write_mode) return;
  // The next record begins where reading stopped; on a sequential file nothing after it
  // survives.
  int taken = std::min(unit.buffer_position, unit.buffer_file_bytes);
  int64_t position = unit.file_position - unit.buffer_file_bytes + taken;
  cut_at(unit, position, sequential, label);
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

void take_back_failed_output(Unit& unit, int64_t start, bool sequential) {
  if (start >= unit.file_position) {
    // Nothing of the statement reached the file: its bytes leave the block, and what earlier
    // statements wrote stays there, before them.
    unit.buffer_position = static_cast<int>(start - unit.file_position);
    return;
  }
  // The statement's first bytes are in the file, and the block holds only its own.
  unit.buffer_position = 0;
  if (platform::seek_to(unit.descriptor, start) != start) {
    unit.partial_record_left = true;
    return;
  }
  unit.file_position = start;
  // A direct-access file keeps what lies beyond: the next record written replaces it.
  if (!sequential) return;
  if (!platform::cut_file(unit.descriptor, start)) unit.partial_record_left = true;
}

}  // namespace recio
