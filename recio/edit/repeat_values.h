#pragma once
#include <cstdint>
namespace recio {
inline void store_repeat_values(const int32_t*, int32_t) {}
}
