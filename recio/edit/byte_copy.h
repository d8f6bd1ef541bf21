#pragma once
// Copies of the few bytes a field or a short record holds, without a call into the C
// library for each; runs longer than 128 bytes go to memcpy.

#include <cstdint>
#include <cstring>

namespace recio {

inline void copy_bytes(char* to, const char* from, int n) {
  if (n >= 8 && n <= 16) {
    // Two overlapping eight-byte moves cover 8 to 16 bytes, reading only [from, from + n).
    uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4 && n < 8) {
    uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else if (n > 16 && n <= 128) {
    // 16 bytes at a time, the last 16 overlapping the ones before them: a short record.
    for (int i = 0; i < n - 16; i += 16) std::memcpy(to + i, from + i, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n > 128) {
    std::memcpy(to, from, static_cast<size_t>(n));
  } else {
    for (int i = 0; i < n; ++i) to[i] = from[i];
  }
}

}  // namespace recio
