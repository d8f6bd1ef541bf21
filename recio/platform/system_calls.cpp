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
int lock_region(int descriptor, int command, struct flock* region) { return ::fcntl(descriptor, command, region); }

constexpr SystemCalls operating_system_calls{
    ::read, ::write, ::isatty, open_file, ::close, ::unlink, ::lseek, ::ftruncate,
    status_of_file, status_of_descriptor, lock_region,
};

SystemCalls current_calls = operating_system_calls;

}  // namespace

SystemCalls& system_calls() { return current_calls; }

void restore_system_calls() { current_calls = operating_system_calls; }

WriteResult write_all(int descriptor, const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t written = current_calls.write(descriptor, bytes, size);
    if (written < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      if (errno == ENOSPC || errno == EDQUOT) return WriteResult::disk_full;
      if (errno == EACCES || errno == EPERM || errno == EBADF) return WriteResult::refused;
      return WriteResult::failed;
    }
    if (written == 0) return WriteResult::failed;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return WriteResult::written;
}

ssize_t read_some_lines(int descriptor, char* buffer, size_t size, bool& input_ended) {
  size_t filled = 0;
  input_ended = false;
  // A pipe may deliver a line in pieces: go on until the bytes end in a line end.
  while (filled < size && (filled == 0 || buffer[filled - 1] != '\n')) {
    ssize_t got = current_calls.read(descriptor, buffer + filled, size - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return filled > 0 ? static_cast<ssize_t>(filled) : -1;
    }
    if (got == 0) {
      input_ended = true;
      break;
    }
    filled += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(filled);
}

ssize_t read_terminal_line(int descriptor, char* buffer, size_t size) {
  ssize_t got;
  do {
    got = current_calls.read(descriptor, buffer, size);
  } while (got < 0 && errno == EINTR);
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
