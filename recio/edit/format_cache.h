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

// Makes `held` what compiled_format_of gives for the text; when it already holds the form
// the cache has for the text, it is left as it is (no count of holders changes).
void hold_compiled_format(std::shared_ptr<const CompiledFormat>& held, const char* text, int32_t length);

}  // namespace recio
