#pragma once
// Compiled formats kept by their text, so that a statement run again and again (a write in
// a loop) compiles its format once.

#include <cstdint>
#include <memory>

#include "recio/edit/format_compile.h"

namespace recio {

// The compiled form of the format text (length bytes, -1: up to its first NUL byte), from
// the cache when the same text was compiled lately. The result stays valid while held, even
// when the cache lets the entry go.
std::shared_ptr<const CompiledFormat> compiled_format_of(const char* text, int32_t length);

}  // namespace recio
