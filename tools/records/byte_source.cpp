/*
 * Reads a C stream from front to back, counting the bytes handed out; once a read error is seen,
 * later calls do not touch the stream.
 */
#include "byte_source.h"

namespace recio::records {

std::size_t ByteSource::take(unsigned char* to, std::size_t n) {
  std::size_t got = 0;
  while (got < n && !failed_) {
    const std::size_t part = std::fread(to + got, 1, n - got, file_);
    got += part;
    if (part == 0) {
      failed_ = std::ferror(file_) != 0;
      break;
    }
  }
  offset_ += got;
  return got;
}

bool ByteSource::at_end() {
  if (failed_) return true;
  const int c = std::fgetc(file_);
  if (c == EOF) {
    failed_ = std::ferror(file_) != 0;
    return true;
  }
  // The probed byte goes back uncounted, so offset_ still matches the next take.
  std::ungetc(c, file_);
  return false;
}

}  // namespace recio::records
