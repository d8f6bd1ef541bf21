#pragma once
// The other end of a FIFO, for a thread of its own: opening it waits for the unit's end, and
// closing it ends the unit's input.

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace recio::testing {

inline void feed_fifo(const char* path, std::string bytes) {
  const int descriptor = ::open(path, O_WRONLY);
  if (descriptor < 0) return;
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(descriptor);
}

}  // namespace recio::testing
