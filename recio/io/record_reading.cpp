#include "recio/io/record_reading.h"

#include "recio/platform/descriptors.h"
#include "recio/rt/invariant.h"

namespace recio {
namespace {

constexpr char end_of_file_key = 0x1a;

[[noreturn]] void meet_end_of_file(Unit& unit, ErrorLabel label) {
  unit.at_end_of_file = true;
  raise_io_failure(6501, label, unit.name);
}

// The index where the line holding buffer[position] begins.
int start_of_last_line(const char* buffer, int position) {
  while (position > 0 && buffer[position - 1] != '\n') --position;
  return position;
}

// What one read brought into the empty buffer: got bytes of the input, n valid bytes (an LF
// appended after a last line without one).
struct Piece {
  int got = 0;
  int n = 0;
  bool filled = false;  // the read filled the buffer
};

// Reads the next piece of input into the empty buffer. False when the read brought nothing
// but the end of a last line without its line end: the buffer holds the supplied LF then.
bool read_piece(Unit& unit, ErrorLabel label, Piece& piece) {
  if (unit.end_of_file_after_buffer) meet_end_of_file(unit, label);
  char* buffer = unit.buffer.get();
  const int size = unit.buffer_size;
  unit.buffer_position = 0;
  unit.buffer_end = 0;
  // A terminal hands over one typed line; the input has ended when it hands over nothing.
  bool input_ended = true;
  const auto room = static_cast<size_t>(size);
  const int64_t got = unit.reads_terminal ? platform::read_terminal_line(unit.input_descriptor(), buffer, room)
                                          : platform::read_some_lines(unit.input_descriptor(), buffer, room, input_ended);
  if (got < 0) raise_io_failure(6500, label, unit.name);
  int n = static_cast<int>(got);
  if (n == 0) {
    // A last line without its line end that filled the buffer exactly still ends here.
    if (unit.last_read_ended_in_line_feed) meet_end_of_file(unit, label);
    buffer[0] = '\n';
    unit.buffer_end = 1;
    unit.buffer_file_bytes = 0;
    unit.last_read_ended_in_line_feed = true;
    return false;
  }
  const bool filled = n == size;
  // A last line without its line end is still a record. Only the end of the input makes a
  // line last: a pipe may hand over part of a line, whose rest comes with the next read.
  if (!filled && buffer[n - 1] != '\n' && input_ended) buffer[n++] = '\n';
  piece = Piece{static_cast<int>(got), n, filled};
  return true;
}

// The piece read is the buffer's.
void keep_piece(Unit& unit, const Piece& piece) {
  // The LF supplied after a last line is the only byte not from the file, and only a read
  // that left room for it gets one.
  RECIO_ASSERT(0 < piece.n && piece.got <= piece.n && piece.n <= unit.buffer_size,
               "a piece read is the file's bytes and at most one LF, within the buffer");
  unit.file_position += piece.got;
  unit.buffer_end = piece.n;
  unit.buffer_file_bytes = piece.got;
  unit.last_read_ended_in_line_feed = unit.buffer[static_cast<size_t>(piece.n - 1)] == '\n';
  unit.line_read = true;
}

// Takes bytes up to and including the next LF, refilling the buffer as the unit does.
template <typename Refill>
void skip_to_line_feed(Unit& unit, ErrorLabel label, Refill refill) {
  for (;;) {
    if (unit.buffer_position >= unit.buffer_end) refill(unit, label);
    const char* start = unit.buffer.get() + unit.buffer_position;
    const char* end = unit.buffer.get() + unit.buffer_end;
    for (const char* p = start; p < end; ++p) {
      if (*p == '\n') {
        unit.buffer_position += static_cast<int>(p - start) + 1;
        return;
      }
    }
    unit.buffer_position = unit.buffer_end;
  }
}

}  // namespace

void refill_buffer(Unit& unit, ErrorLabel label) {
  Piece piece;
  if (read_piece(unit, label, piece)) keep_piece(unit, piece);
}

void refill_console_buffer(Unit& unit, ErrorLabel label) {
  Piece piece;
  if (!read_piece(unit, label, piece)) return;
  const char* buffer = unit.buffer.get();
  const int n = piece.n;
  if (piece.filled && buffer[n - 1] != '\n' && unit.reads_terminal) raise_io_failure(6407, label, unit.name);
  if (n > 2 && buffer[n - 3] == end_of_file_key) {
    // A line ending in Ctrl-Z ends the input. Redirected input arrives in blocks: the whole
    // lines before that line are still records, and the end comes after them.
    const int line_start = start_of_last_line(buffer, n - 3);
    if (line_start == 0) meet_end_of_file(unit, label);
    piece.n = piece.got = line_start;
    unit.end_of_file_after_buffer = true;
  }
  keep_piece(unit, piece);
}

void skip_rest_of_file_record(Unit& unit, ErrorLabel label) { skip_to_line_feed(unit, label, refill_buffer); }

void skip_rest_of_console_record(Unit& unit, ErrorLabel label) {
  if (unit.reads_terminal) {
    if (!unit.line_read) refill_console_buffer(unit, label);
    unit.buffer_position = unit.buffer_end = 0;
    unit.line_read = false;
    return;
  }
  skip_to_line_feed(unit, label, refill_console_buffer);
}

}  // namespace recio
