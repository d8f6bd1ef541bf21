#include "recio/io/output_record.h"

namespace recio {

void OutputRecord::grow(size_t size) {
  chars_.resize(std::min(std::max(size, chars_.size() * 2), static_cast<size_t>(max_record_length)));
}

}  // namespace recio
