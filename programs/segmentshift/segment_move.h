#pragma once
// The moving of segmentshift: the segment first..last of an integer array moved to the front
// of another, followed by the elements before the segment and then those after it.

#include "recio/recio.h"

namespace segmentshift {

// Whether the move stays inside both arrays of count elements.
bool segment_is_inside(int32_t& count, int32_t& first, int32_t& last);

// to(1..count) = from(first..last), from(1..first-1), from(last+1..count), for a segment
// that is inside.
void move_segment(int32_t& count, recio::IntegerArray& from, int32_t& first, int32_t& last,
                  recio::IntegerArray& to);

}  // namespace segmentshift
