#pragma once
// Tests of connected files run in a fresh private directory of their own, with the
// operating system's own calls behind the seam and a fresh unit table.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "recio/io/unit_table.h"
#include "recio/platform/system_calls.h"

namespace recio::testing {

inline std::string contents_of(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A new directory of our own in the system's temporary directory: created, not found.
inline std::filesystem::path make_private_directory() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate =
        std::filesystem::temp_directory_path() / ("recio-test-" + std::to_string(random()));
    std::error_code error;
    if (std::filesystem::create_directory(candidate, error)) return candidate;
  }
  return {};
}

inline void make_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class InTemporaryDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = make_private_directory();
    ASSERT_FALSE(directory_.empty());
    home_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
    platform::restore_system_calls();
    set_up_units();
  }
  void TearDown() override {
    close_all_units();
    platform::restore_system_calls();
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(directory_);
  }

  std::filesystem::path directory_;
  std::filesystem::path home_;
};

}  // namespace recio::testing
