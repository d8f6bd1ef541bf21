// Death tests re-run the test binary for each check, so that the child starts from a clean
// process: a report written straight to descriptor 2 is then captured whole.

#include <gtest/gtest.h>

namespace {

const bool threadsafe_death_tests = [] {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  return true;
}();

}  // namespace
