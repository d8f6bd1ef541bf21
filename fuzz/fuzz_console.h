#pragma once
// A console behind the system-call seam for the fuzz targets: standard input is the fuzz
// data, handed out one typed line per read (a terminal) or in chunks (redirected); every
// write is swallowed. A report on standard error means that an error left a statement that
// asked for error return: the target stops there, since the process would end.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/types.h>

#include "recio/io/unit_table.h"
#include "recio/platform/system_calls.h"

namespace recio::fuzzing {

// A fault the target found itself: named on standard error, then a crash the fuzzer keeps.
[[noreturn]] inline void property_failed(const char* what) {
  std::fprintf(stderr, "property failed: %s\n", what);
  std::abort();
}

// The bytes of a report that reached standard error although every statement asked for error
// return: shown, then a crash the fuzzer keeps.
[[noreturn]] inline void report_written(const void* bytes, size_t size) {
  std::fputs("report written despite error return:", stderr);
  std::fwrite(bytes, 1, size, stderr);
  std::fputc('\n', stderr);
  std::abort();
}

struct FuzzConsole {
  const uint8_t* input = nullptr;
  size_t input_size = 0;
  size_t position = 0;
  bool input_terminal = false;
  bool output_terminal = false;
  size_t chunk_size = 0;  // redirected: bytes per read at most, 0 for as many as asked
  // Output past this many bytes fails as on a full disk, so that a format asking for
  // millions of records ends soon with its error instead of running for minutes.
  size_t output_budget = SIZE_MAX;
  size_t output_written = 0;

  static FuzzConsole& current() {
    static FuzzConsole console;
    return console;
  }

  // Connects the seam to this console and sets the units up afresh.
  void install() {
    platform::SystemCalls& calls = platform::system_calls();
    calls.read = read_input;
    calls.write = swallow_output;
    calls.is_terminal = is_terminal;
    output_written = 0;
    set_up_units();
  }

 private:
  static ssize_t read_input(int, void* buffer, size_t size) {
    FuzzConsole& self = current();
    const uint8_t* next = self.input + self.position;
    size_t n = std::min(self.input_size - self.position, size);
    if (self.input_terminal) {
      // A terminal hands over one typed line per read.
      if (const void* line_feed = std::memchr(next, '\n', n)) {
        n = static_cast<size_t>(static_cast<const uint8_t*>(line_feed) - next) + 1;
      }
    } else if (self.chunk_size != 0) {
      n = std::min(n, self.chunk_size);
    }
    std::memcpy(buffer, next, n);
    self.position += n;
    return static_cast<ssize_t>(n);
  }

  static ssize_t swallow_output(int descriptor, const void* bytes, size_t size) {
    if (descriptor == 2) report_written(bytes, size);
    FuzzConsole& self = current();
    if (size > self.output_budget - self.output_written) {
      errno = ENOSPC;
      return -1;
    }
    self.output_written += size;
    return static_cast<ssize_t>(size);
  }

  static int is_terminal(int descriptor) {
    FuzzConsole& self = current();
    return descriptor == 0 ? self.input_terminal : descriptor == 1 ? self.output_terminal : 0;
  }
};

}  // namespace recio::fuzzing
