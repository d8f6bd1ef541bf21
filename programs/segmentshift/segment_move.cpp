#include "segment_move.h"

namespace segmentshift {

// The moving routine stays inside both arrays of `extent` elements exactly when
// 1 <= k1 <= k2 + 1 <= extent + 1. An empty array (count 0 or less) admits only k1 = 1,
// k2 = 0. Written so that no sum can wrap, whatever the user typed.
bool segment_is_inside(int32_t& count, int32_t& first, int32_t& last) {
  const int32_t extent = count >= 1 ? count : 0;
  return first >= 1 && last <= extent && first - 1 <= last;
}

// The running position c starts at 0 on every call.
void move_segment(int32_t& count, recio::IntegerArray& from, int32_t& first, int32_t& last,
                  recio::IntegerArray& to) {
  int32_t c = 0;
  for (int32_t i = first; i <= last; ++i) {
    c = c + 1;
    to(c) = from(i);
  }
  for (int32_t i = 1; i <= first - 1; ++i) {
    c = c + 1;
    to(c) = from(i);
  }
  for (int32_t i = last + 1; i <= count; ++i) {
    c = c + 1;
    to(c) = from(i);
  }
}

}  // namespace segmentshift
