#include "recio/io/output_record.h"

namespace recio {

void OutputRecord::grow(size_t size) { chars_.resize(std::max(size, chars_.size() * 2)); }

}  // namespace recio
