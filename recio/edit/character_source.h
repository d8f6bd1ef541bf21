#pragma once
// Where a reader of input records takes its characters from: the mirror of RecordSink.
// The statement behind it decides where the characters come from (a unit's record buffer,
// a typed line, a text in memory) and what a failure becomes.

#include <cstdint>

#include "recio/rt/invariant.h"

namespace recio {

class CharacterSource {
 public:
  // The next character without taking it. Every record ends with its line end, an LF (a CR
  // may come before it); when the characters at hand are used up the next ones are fetched,
  // or the source fails (at the end of the input, for a failed read).
  unsigned char peek() {
    if (next_ >= end_) {
      refill();
      RECIO_ASSERT(next_ < end_, "a refill leaves at least one character at hand");
    }
    return static_cast<unsigned char>(*next_);
  }
  // Takes the character peek returned.
  void take() {
    RECIO_ASSERT(next_ < end_, "take takes the character at hand that peek returned");
    ++next_;
  }

  // The characters at hand, from the next one up to (not including) end(); a reader may
  // take a run of them at once with take_to. next() never passes end().
  const char* next() const { return next_; }
  const char* end() const { return end_; }
  void take_to(const char* position) {
    RECIO_ASSERT(next_ <= position && position <= end_, "take_to takes a run of the characters at hand, forward");
    next_ = position;
  }

  // Takes the rest of the current record, its line end included.
  virtual void skip_rest_of_record() = 0;
  // Ends the reading with an error of the statement; does not return.
  [[noreturn]] virtual void fail(int32_t number) = 0;
  // Whether reading goes on after a failure (the statement gets it back): then a reader that
  // fails inside a record it leaves untaken skips the rest of it first, so that the next
  // statement begins with the next record. A failure that ends the program reads no further.
  virtual bool reads_on_after_failure() const { return false; }

 protected:
  // Makes at least one character available at next(), or fails.
  virtual void refill() = 0;
  ~CharacterSource() = default;

  const char* next_ = nullptr;
  const char* end_ = nullptr;
};

}  // namespace recio
