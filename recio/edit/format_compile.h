#pragma once
#include <cstdint>
namespace recio {
struct CompiledFormat { int dummy = 0; };
inline void compile_format(const char*, int32_t, CompiledFormat&) {}
}
