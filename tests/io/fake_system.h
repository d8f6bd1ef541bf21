#pragma once
// A console behind the system-call seam: typed input handed out read by read, every write
// captured per descriptor (a connected file's too).

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>

#include "recio/io/unit_table.h"
#include "recio/platform/system_calls.h"

namespace recio::testing {

struct FakeSystem {
  std::deque<std::string> reads;     // what each read of descriptor 0 returns, in order
  bool input_terminal = false;
  bool output_terminal = false;
  std::map<int, std::string> written;

  static FakeSystem*& current() {
    static FakeSystem* system = nullptr;
    return system;
  }

  // The operating system's own calls.
  static const platform::SystemCalls& real() {
    static const platform::SystemCalls calls = [] {
      platform::restore_system_calls();
      return platform::system_calls();
    }();
    return calls;
  }

  void install() {
    current() = this;
    real();
    platform::SystemCalls& calls = platform::system_calls();
    calls.read = [](int descriptor, void* buffer, size_t size) -> ssize_t {
      // Files and devices that a test connects are read for real.
      if (descriptor != 0) return real().read(descriptor, buffer, size);
      FakeSystem& self = *current();
      if (self.reads.empty()) return 0;
      std::string& next = self.reads.front();
      size_t n = next.size() < size ? next.size() : size;
      next.copy(static_cast<char*>(buffer), n);
      next.erase(0, n);
      if (next.empty()) self.reads.pop_front();
      return static_cast<ssize_t>(n);
    };
    calls.write = [](int descriptor, const void* bytes, size_t size) -> ssize_t {
      // Reports go to the real standard error, where death tests look for them.
      if (descriptor == 2) return real().write(2, bytes, size);
      current()->written[descriptor].append(static_cast<const char*>(bytes), size);
      return static_cast<ssize_t>(size);
    };
    calls.is_terminal = [](int descriptor) -> int {
      FakeSystem& self = *current();
      return descriptor == 0 ? self.input_terminal : descriptor == 1 ? self.output_terminal : 0;
    };
    set_up_units();
  }

  ~FakeSystem() {
    platform::restore_system_calls();
    current() = nullptr;
  }
};

// A test on the console behind the seam, with a fresh unit table.
class OnFakeSystem : public ::testing::Test {
 protected:
  void SetUp() override { system.install(); }
  FakeSystem system;
};

}  // namespace recio::testing
