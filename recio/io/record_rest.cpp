#include "recio/io/record_rest.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "recio/rt/invariant.h"

namespace recio {

void return_rest_of_record(Unit& unit, const char* chars, int n) {
  if (n <= 0) return;
  // Every byte before the position was taken since the buffer was filled, in order.
  if (unit.buffer_position >= n) {
    unit.buffer_position -= n;
    return;
  }
  // The record began in an earlier buffer: the characters and what is left after them make
  // the buffer anew. They are the file's bytes just before the unread ones, so the file
  // position past the buffer stays as it is.
  const int unread = unit.buffer_end - unit.buffer_position;
  const int unread_file_bytes = std::max(unit.buffer_file_bytes - unit.buffer_position, 0);
  const int64_t needed = int64_t{n} + unread;
  char* buffer = unit.buffer.get();
  if (needed <= unit.buffer_size) {
    std::memmove(buffer + n, buffer + unit.buffer_position, static_cast<size_t>(unread));
    std::memcpy(buffer, chars, static_cast<size_t>(n));
  } else {
    // A larger buffer; reads still fill it by the unit's buffer size.
    auto larger = std::make_unique<char[]>(static_cast<size_t>(needed));
    std::memcpy(larger.get(), chars, static_cast<size_t>(n));
    std::memcpy(larger.get() + n, buffer + unit.buffer_position, static_cast<size_t>(unread));
    unit.buffer = std::move(larger);
  }
  unit.buffer_position = 0;
  unit.buffer_end = static_cast<int>(needed);
  unit.buffer_file_bytes = n + unread_file_bytes;
  RECIO_ASSERT(unit.buffer_file_bytes <= unit.buffer_end, "of a unit's bytes, those from the file are at most all");
}

}  // namespace recio
