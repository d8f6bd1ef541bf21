#include "recio/platform/system_calls.h"

#include <cerrno>

// The loops around the seam's reads and writes that every system's implementation shares.
namespace recio::platform {
namespace {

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

}  // namespace

bool write_all(int descriptor, const char* bytes, size_t size, size_t* written) {
  SystemCalls& calls = system_calls();
  size_t taken = 0;
  bool done = true;
  while (taken < size) {
    const ssize_t n = call_until_done(descriptor, true, [&] { return calls.write(descriptor, bytes + taken, size - taken); });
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

int64_t read_once(int descriptor, char* buffer, size_t size) {
  SystemCalls& calls = system_calls();
  return call_until_done(descriptor, false, [&] { return calls.read(descriptor, buffer, size); });
}

int64_t read_some_lines(int descriptor, char* buffer, size_t size, bool& input_ended) {
  size_t filled = 0;
  input_ended = false;
  // A pipe may deliver a line in pieces: go on until the bytes end in a line end.
  while (filled < size && (filled == 0 || buffer[filled - 1] != '\n')) {
    int64_t got = read_once(descriptor, buffer + filled, size - filled);
    if (got < 0) return filled > 0 ? static_cast<int64_t>(filled) : -1;
    if (got == 0) {
      input_ended = true;
      break;
    }
    filled += static_cast<size_t>(got);
  }
  return static_cast<int64_t>(filled);
}

bool is_terminal(int descriptor) { return system_calls().is_terminal(descriptor) == 1; }

bool remove_file(const std::string& name) { return system_calls().unlink(name.c_str()) == 0; }

}  // namespace recio::platform
