#pragma once
// The record an output statement is building, and the longest record a unit takes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "recio/edit/byte_copy.h"
#include "recio/rt/invariant.h"

namespace recio {

// The longest output record a unit takes: far beyond any line of text, short of exhausting
// memory for a format that skips billions of columns.
constexpr int64_t max_record_length = int64_t{1} << 24;

// The current output record of a statement, built whole before its unit gets it. Its write
// position never passes its length, which never passes its buffer's size.
class OutputRecord {
 public:
  // Writes the owed blanks, then n characters, at the write position. False when the record
  // would grow beyond max_record_length; nothing is written then. Inline: every field and
  // literal of every statement comes through here.
  bool write(int pending_blanks, const char* text, int n) {
    if (pending_blanks < 0) pending_blanks = 0;
    const int64_t end = int64_t{position_} + pending_blanks + n;
    if (end > max_record_length) return false;
    if (static_cast<size_t>(end) > chars_.size()) grow(static_cast<size_t>(end));
    char* at = chars_.data() + position_;
    if (pending_blanks > 0) std::memset(at, ' ', static_cast<size_t>(pending_blanks));
    copy_bytes(at + pending_blanks, text, n);
    position_ += pending_blanks + n;
    length_ = std::max(length_, position_);
    return true;
  }
  // The free room after the record's end, up to the end of its buffer (which never holds
  // more than max_record_length characters), and the taking of what was copied there: the
  // record then ends, and its position stands, just past those characters.
  char* end_of_chars() { return chars_.data() + length_; }
  char* end_of_buffer() { return chars_.data() + chars_.size(); }
  void extend_to(const char* end) {
    RECIO_ASSERT(chars_.data() + length_ <= end && end <= chars_.data() + chars_.size(),
                 "the room taken lies between the record's end and its buffer's end");
    position_ = length_ = static_cast<int>(end - chars_.data());
  }
  void clear() { position_ = length_ = 0; }
  int position() const { return position_; }
  int length() const { return length_; }
  // Inside what is written: positions beyond the record's end are blanks the sink owes.
  void set_position(int position) {
    RECIO_ASSERT(0 <= position && position <= length_, "the write position stays inside what is written");
    position_ = position;
  }
  const char* data() const { return chars_.data(); }

 private:
  // Makes room for size characters at least, and never for more than max_record_length.
  void grow(size_t size);
  std::vector<char> chars_ = std::vector<char>(256);
  int position_ = 0;
  int length_ = 0;
};

}  // namespace recio
