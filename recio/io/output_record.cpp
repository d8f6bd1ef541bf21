#include "recio/io/output_record.h"

#include <algorithm>
#include <cstring>

#include "recio/io/byte_copy.h"

namespace recio {

void OutputRecord::reserve(size_t size) {
  if (size > chars_.size()) chars_.resize(std::max(size, chars_.size() * 2));
}

bool OutputRecord::write(int pending_blanks, const char* text, int n) {
  if (pending_blanks < 0) pending_blanks = 0;
  const int64_t end = int64_t{position_} + pending_blanks + n;
  if (end > max_record_length) return false;
  reserve(static_cast<size_t>(end));
  char* at = chars_.data() + position_;
  if (pending_blanks > 0) std::memset(at, ' ', static_cast<size_t>(pending_blanks));
  copy_bytes(at + pending_blanks, text, n);
  position_ += pending_blanks + n;
  length_ = std::max(length_, position_);
  return true;
}

}  // namespace recio
