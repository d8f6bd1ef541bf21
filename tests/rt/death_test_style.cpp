// Death tests re-run the test binary for each check, so that the child starts from a clean
// process: a report written straight to descriptor 2 is then captured whole.

#include <gtest/gtest.h>

namespace {

class ThreadsafeDeathTests : public ::testing::Environment {
 public:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Flags may only be set once the test framework has started, so the environment does it.
::testing::Environment* const threadsafe_death_tests =
    ::testing::AddGlobalTestEnvironment(new ThreadsafeDeathTests);

}  // namespace
