// The lines of the listing: a record's header, its bytes sixteen to a line in hex and as text,
// and the closing count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "byte_source.h"

namespace recio::records {

inline constexpr std::size_t bytes_per_line = 16;

class Listing {
 public:
  explicit Listing(std::FILE* out) : out_(out) {}

  // "record 2: length 5, file offset 17"
  void header(std::uint64_t number, std::uint64_t length, std::uint64_t file_offset);
  // Takes up to `count` bytes from `in` and lists them, offsets counted from `first_offset`;
  // returns how many there were (fewer than `count` at the end of the file).
  std::uint64_t bytes(ByteSource& in, std::uint64_t count, std::uint64_t first_offset);
  // "2 records, 22 bytes", or "22 bytes" for a file without records.
  void summary(std::uint64_t records, std::uint64_t file_bytes);
  void summary(std::uint64_t file_bytes);

  bool failed() const { return std::ferror(out_) != 0; }

 private:
  void line(std::uint64_t offset, const unsigned char* bytes, std::size_t n);
  std::FILE* out_;
};

}  // namespace recio::records
