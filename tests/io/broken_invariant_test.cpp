// An invariant of the library that does not hold is a fault of ours: where the checks are on
// (Debug, the sanitizer build) the process aborts with one line on standard error naming the
// invariant and its place, and no run-time error report. Where they are off there is nothing
// to see.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "recio/edit/character_source.h"
#include "recio/io/record_writing.h"
#include "recio/io/unit.h"
#include "recio/rt/invariant.h"

namespace recio {
namespace {

// Characters at hand over a text; nothing is ever fetched.
class FixedSource final : public CharacterSource {
 public:
  explicit FixedSource(const std::string& text) {
    next_ = text.data();
    end_ = text.data() + text.size();
  }
  void skip_rest_of_record() override {}
  [[noreturn]] void fail(int32_t) override { std::abort(); }

 private:
  void refill() override {}
};

class BrokenInvariant : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!invariant_checks_on) GTEST_SKIP() << "the invariant checks are off in this build";
  }
};

// Checked inline, in a header the caller compiles.
TEST_F(BrokenInvariant, ReaderTakingPastTheCharactersAtHandAborts) {
  const std::string text = "1.5\n";
  FixedSource source(text);
  EXPECT_EXIT(source.take_to(text.data() + text.size() + 1), ::testing::KilledBySignal(SIGABRT),
              "^recio internal fault: take_to takes a run of the characters at hand, forward "
              "\\(.*\\) at recio/edit/character_source\\.h:[0-9]+\n$");
}

// Checked in the library's own code.
TEST_F(BrokenInvariant, BlockFilledBeyondItsSizeAborts) {
  Unit unit;
  give_buffer(unit, 16);
  unit.write_mode = true;
  unit.buffer_position = 17;
  EXPECT_EXIT(write_file_record(unit, "X", 1, false, ErrorLabel::write), ::testing::KilledBySignal(SIGABRT),
              "^recio internal fault: a block in write mode is filled up to its size at most "
              "\\(unit\\.buffer_position <= unit\\.buffer_size\\) at recio/io/record_writing\\.cpp:[0-9]+\n$");
}

}  // namespace
}  // namespace recio
