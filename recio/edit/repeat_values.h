#pragma once
// The process-wide values of the variable count markers (^) of formats: marker k of a
// format stands for the value at position k. Every position holds 0 until it is set, and
// values are kept from statement to statement.

#include <cstdint>

namespace recio {

// Positions the list holds; values given for positions beyond it are dropped, and a
// marker beyond it reads 0.
constexpr int32_t repeat_value_capacity = 4096;

// Stores count values at positions 0 .. count-1; the positions after them keep theirs.
void store_repeat_values(const int32_t* values, int32_t count);

// The value at a position, 0 for positions never set (or outside the list).
int32_t repeat_value(int32_t index);

}  // namespace recio
