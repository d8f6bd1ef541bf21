#include "recio/platform/system_calls.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace recio::platform {
namespace {

int open_file(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int status_of_file(const char* path, struct stat* status) { return ::stat(path, status); }
int status_of_descriptor(int descriptor, struct stat* status) { return ::fstat(descriptor, status); }
int status_of_link(const char* path, struct stat* status) { return ::lstat(path, status); }
int lock_region(int descriptor, int command, struct flock* region) { return ::fcntl(descriptor, command, region); }

constexpr SystemCalls operating_system_calls{
    ::read, ::write, ::isatty, open_file, ::close, ::unlink, ::lseek, ::ftruncate,
    status_of_file, status_of_descriptor, lock_region, ::poll, status_of_link, ::pread,
};

SystemCalls current_calls = operating_system_calls;

}  // namespace

SystemCalls& system_calls() { return current_calls; }

void restore_system_calls() { current_calls = operating_system_calls; }

bool wait_until_ready(int descriptor, bool for_writing) {
  struct pollfd entry {};
  entry.fd = descriptor;
  entry.events = for_writing ? POLLOUT : POLLIN;
  for (;;) {
    const int ready = current_calls.poll(&entry, 1, -1);
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR && errno != EAGAIN) return false;
  }
}

int64_t read_terminal_line(int descriptor, char* buffer, size_t size) {
  int64_t got = read_once(descriptor, buffer, size);
  if (got <= 0) return got;
  size_t count = static_cast<size_t>(got);
  if (buffer[count - 1] != '\n') return got;
  // LF becomes CR LF; when that no longer fits, the line is cut after its CR, which leaves a
  // full buffer without a line end: a typed line too long for the console.
  buffer[count - 1] = '\r';
  if (count < size) buffer[count++] = '\n';
  return static_cast<int64_t>(count);
}

}  // namespace recio::platform
