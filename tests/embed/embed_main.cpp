// The test binary's own main: recio does not own the process here; every test runs what it
// needs under recio with run_main or a RunScope.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
