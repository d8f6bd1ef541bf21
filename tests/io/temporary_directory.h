#pragma once
// Tests of connected files run in a fresh private directory of their own, with the
// operating system's own calls behind the seam and a fresh unit table.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "recio/io/unit_table.h"
#include "recio/platform/system_calls.h"

namespace recio::testing {

inline std::string contents_of(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void make_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class InTemporaryDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "recio-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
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
