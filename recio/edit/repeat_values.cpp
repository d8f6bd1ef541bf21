/*
 * Copies callers' values into one static array, from which lookups then read by bounds-checked
 * index.
 */
#include "recio/edit/repeat_values.h"

#include <algorithm>

namespace recio {
namespace {

int32_t stored_values[repeat_value_capacity] = {};

}  // namespace

void store_repeat_values(const int32_t* values, int32_t count) {
  if (values == nullptr) return;
  // A negative count clamps to 0 and copies nothing; 5000 clamps to 4096.
  std::copy_n(values, std::clamp(count, 0, repeat_value_capacity), stored_values);
}

int32_t repeat_value(int32_t index) {
  if (index < 0 || index >= repeat_value_capacity) return 0;
  return stored_values[index];
}

}  // namespace recio
