#pragma once
// The bytes of an unformatted output statement's one record, in the order its items came.

#include <cstddef>
#include <cstring>
#include <memory>

namespace recio {

class UnformattedBytes {
 public:
  const char* data() const { return bytes_.get(); }
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  void clear() { size_ = 0; }

  // The n bytes go after those before when there is room for them as the record stands (the
  // common item, inline); false, with nothing done, when it would have to grow.
  bool append_in_room(const void* bytes, size_t n) {
    if (capacity_ - size_ < n) return false;
    std::memcpy(bytes_.get() + size_, bytes, n);
    size_ += n;
    return true;
  }
  // The n bytes go after those before, the record growing as it must (std::bad_alloc when it
  // cannot).
  void append(const void* bytes, size_t n);
  // The room of a long record goes back once the statement is over.
  void release_room_above(size_t n);

 private:
  std::unique_ptr<char[]> bytes_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace recio
