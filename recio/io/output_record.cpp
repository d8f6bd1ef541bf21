#include "recio/io/output_record.h"

namespace recio {

void OutputRecord::grow(size_t size) {
  // write refuses a record beyond max_record_length before it asks for room.
  RECIO_ASSERT(size <= static_cast<size_t>(max_record_length), "a record never grows beyond max_record_length");
  chars_.resize(std::min(std::max(size, chars_.size() * 2), static_cast<size_t>(max_record_length)));
}

}  // namespace recio
