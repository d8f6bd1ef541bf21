#pragma once
// The floating-point traps of a program, armed for the life of a holder and given back after:
// invalid operation, division by zero and overflow trap, as the start-up arms them. A trap
// ends the test process with status 3 and a line that names what was being written.

#include <cfenv>
#include <string>
#include <unistd.h>

#include "recio/platform/floating_point.h"

namespace recio::testing {

// What the test is doing, for the line a trap writes.
inline std::string& trap_context() {
  static std::string context;
  return context;
}

class ArmedTraps {
 public:
  ArmedTraps() {
    std::fegetenv(&saved_);
    platform::arm_floating_point_traps([](platform::TrapCause cause) {
      const std::string line = "\nfloating-point trap (cause " + std::to_string(static_cast<int>(cause)) +
                               ") while writing " + trap_context() + "\n";
      if (::write(2, line.data(), line.size()) < 0) {
        // The status tells of the trap all the same.
      }
      _exit(3);
    });
  }
  ~ArmedTraps() { std::fesetenv(&saved_); }
  ArmedTraps(const ArmedTraps&) = delete;
  ArmedTraps& operator=(const ArmedTraps&) = delete;

 private:
  std::fenv_t saved_;
};

}  // namespace recio::testing
