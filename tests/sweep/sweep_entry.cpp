// The process entry of a program built for the sweep of system-call failures: before the
// program runs, the K-th call of one kind at the system-call seam is made to fail with one
// error, and the number of calls of each kind is written to a file when the process ends.
//
//   PROGRAM-sweep [--fail KIND K ERROR] [--counts FILE] -- [program arguments]
//
// KIND is open, read, write, seek, cut or close; ERROR is a number (errno).

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "recio/io/io_statement.h"
#include "recio/io/unit_table.h"
#include "recio/platform/system_calls.h"
#include "recio/recio.h"
#include "recio/rt/startup.h"
#include "recio/rt/termination.h"

namespace {

enum Kind { open_call, read_call, write_call, seek_call, cut_call, close_call, kind_count };
constexpr const char* kind_names[kind_count] = {"open", "read", "write", "seek", "cut", "close"};

recio::platform::SystemCalls real_calls;
long calls_made[kind_count] = {};
int failing_kind = -1;
long failing_call = 0;
int failing_error = 0;
const char* counts_path = nullptr;

// Counts the call; true when it is the one to fail (errno is then set).
bool fails_now(Kind kind) {
  if (++calls_made[kind] != failing_call || kind != failing_kind) return false;
  errno = failing_error;
  return true;
}

void install_failing_calls() {
  real_calls = recio::platform::system_calls();
  recio::platform::SystemCalls& calls = recio::platform::system_calls();
  calls.open = [](const char* path, int flags, mode_t mode) { return fails_now(open_call) ? -1 : real_calls.open(path, flags, mode); };
  calls.read = [](int descriptor, void* buffer, size_t size) -> ssize_t {
    return fails_now(read_call) ? -1 : real_calls.read(descriptor, buffer, size);
  };
  calls.write = [](int descriptor, const void* bytes, size_t size) -> ssize_t {
    return fails_now(write_call) ? -1 : real_calls.write(descriptor, bytes, size);
  };
  calls.seek = [](int descriptor, int64_t offset, int whence) -> int64_t {
    return fails_now(seek_call) ? -1 : real_calls.seek(descriptor, offset, whence);
  };
  calls.truncate = [](int descriptor, int64_t length) { return fails_now(cut_call) ? -1 : real_calls.truncate(descriptor, length); };
  calls.close = [](int descriptor) { return fails_now(close_call) ? -1 : real_calls.close(descriptor); };
}

// "open 3 read 5 ..." written with the operating system's own calls.
void write_counts(int) {
  if (counts_path == nullptr) return;
  std::string text;
  for (int kind = 0; kind < kind_count; ++kind)
    text += std::string(kind_names[kind]) + " " + std::to_string(calls_made[kind]) + "\n";
  const int descriptor = ::open(counts_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (descriptor < 0) return;
  if (::write(descriptor, text.data(), text.size()) < 0) {
    // Nothing to be done: the sweep finds the counts missing.
  }
  ::close(descriptor);
}

int kind_named(const char* name) {
  for (int kind = 0; kind < kind_count; ++kind)
    if (std::strcmp(name, kind_names[kind]) == 0) return kind;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  while (first < argc && std::strcmp(argv[first], "--") != 0) {
    if (std::strcmp(argv[first], "--fail") == 0 && first + 3 < argc) {
      failing_kind = kind_named(argv[first + 1]);
      failing_call = std::atol(argv[first + 2]);
      failing_error = std::atoi(argv[first + 3]);
      first += 4;
    } else if (std::strcmp(argv[first], "--counts") == 0 && first + 1 < argc) {
      counts_path = argv[first + 1];
      first += 2;
    } else {
      return 2;
    }
  }
  if (first < argc) ++first;
  // The program sees its name and the arguments after "--".
  argv[first - 1] = argv[0];
  install_failing_calls();
  recio::set_process_exit(write_counts);
  recio::run_program(argc - first + 1, argv + first - 1, program_main, {recio::set_up_units, recio::end_of_run});
}
