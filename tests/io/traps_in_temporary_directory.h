#pragma once
// A test in a temporary directory of its own with the floating-point traps a program has.

#include <optional>

#include "armed_traps.h"
#include "temporary_directory.h"

namespace recio::testing {

class TrapsInTemporaryDirectory : public InTemporaryDirectory {
 protected:
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    traps_.emplace();
  }
  void TearDown() override {
    traps_.reset();
    InTemporaryDirectory::TearDown();
  }

 private:
  std::optional<ArmedTraps> traps_;
};

}  // namespace recio::testing
