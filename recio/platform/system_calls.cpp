#include "recio/platform/system_calls.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

bool would_block(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// The call's result after retrying interruptions and waiting out a non-blocking descriptor
// that is not ready; -1 with errno set for a real error.
template <typename Call>
ssize_t call_until_done(int descriptor, bool for_writing, Call call) {
  for (;;) {
    const ssize_t result = call();
    if (result >= 0) return result;
    if (errno == EINTR) continue;
    if (!would_block(errno) || !wait_until_ready(descriptor, for_writing)) return -1;
  }
}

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

bool write_all(int descriptor, const char* bytes, size_t size, size_t* written) {
  size_t taken = 0;
  bool done = true;
  while (taken < size) {
    const ssize_t n = call_until_done(descriptor, true, [&] { return current_calls.write(descriptor, bytes + taken, size - taken); });
    if (n <= 0) {
      if (n == 0) errno = 0;
      done = false;
      break;
    }
    taken += static_cast<size_t>(n);
  }
  if (written != nullptr) *written = taken;
  return done;
}

ssize_t read_once(int descriptor, char* buffer, size_t size) {
  return call_until_done(descriptor, false, [&] { return current_calls.read(descriptor, buffer, size); });
}

ssize_t read_some_lines(int descriptor, char* buffer, size_t size, bool& input_ended) {
  size_t filled = 0;
  input_ended = false;
  // A pipe may deliver a line in pieces: go on until the bytes end in a line end.
  while (filled < size && (filled == 0 || buffer[filled - 1] != '\n')) {
    ssize_t got = call_until_done(descriptor, false, [&] { return current_calls.read(descriptor, buffer + filled, size - filled); });
    if (got < 0) return filled > 0 ? static_cast<ssize_t>(filled) : -1;
    if (got == 0) {
      input_ended = true;
      break;
    }
    filled += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(filled);
}

ssize_t read_terminal_line(int descriptor, char* buffer, size_t size) {
  ssize_t got = call_until_done(descriptor, false, [&] { return current_calls.read(descriptor, buffer, size); });
  if (got <= 0) return got;
  size_t count = static_cast<size_t>(got);
  if (buffer[count - 1] != '\n') return got;
  // LF becomes CR LF; when that no longer fits, the line is cut after its CR, which leaves a
  // full buffer without a line end: a typed line too long for the console.
  buffer[count - 1] = '\r';
  if (count < size) buffer[count++] = '\n';
  return static_cast<ssize_t>(count);
}

}  // namespace recio::platform
