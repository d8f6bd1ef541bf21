#pragma once
// The record an output statement is building, and the longest record a unit takes.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace recio {

// The longest output record a unit takes: far beyond any line of text, short of exhausting
// memory for a format that skips billions of columns.
constexpr int64_t max_record_length = int64_t{1} << 24;

// The current output record of a statement, built whole before its unit gets it.
class OutputRecord {
 public:
  // False when the record would grow beyond max_record_length; nothing is written then.
  bool write(int pending_blanks, const char* text, int n);
  void clear() { position_ = length_ = 0; }
  int position() const { return position_; }
  int length() const { return length_; }
  void set_position(int position) { position_ = position; }
  const char* data() const { return chars_.data(); }

 private:
  void reserve(size_t size);
  std::vector<char> chars_ = std::vector<char>(256);
  int position_ = 0;
  int length_ = 0;
};

}  // namespace recio
