// The listed file, read front to back: bytes are taken as they are needed, so nothing is held
// or allocated for a record, whatever length its bytes claim.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace recio::records {

class ByteSource {
 public:
  explicit ByteSource(std::FILE* file) : file_(file) {}

  // Takes up to n bytes into `to`; fewer only at the end of the file or after a read error.
  std::size_t take(unsigned char* to, std::size_t n);

  // True when no byte is left (or a read failed); takes nothing.
  bool at_end();

  // The file offset of the next byte to be taken.
  std::uint64_t offset() const { return offset_; }
  bool failed() const { return failed_; }

 private:
  std::FILE* file_;
  std::uint64_t offset_ = 0;
  bool failed_ = false;
};

}  // namespace recio::records
