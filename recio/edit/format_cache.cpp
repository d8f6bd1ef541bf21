#include "recio/edit/format_cache.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace recio {
namespace {

// A program has few distinct formats in its loops; longer texts than this are compiled
// every time rather than held.
constexpr size_t cached_formats = 16;
constexpr size_t longest_cached_text = 4096;

struct CachedFormat {
  std::string text;
  std::shared_ptr<const CompiledFormat> compiled;
};

// Most recently used first.
struct FormatCache {
  std::array<CachedFormat, cached_formats> entries;
  size_t used = 0;
};

FormatCache& format_cache() {
  static FormatCache cache;
  return cache;
}

std::string_view format_text(const char* text, int32_t length) {
  if (text == nullptr) return {};
  if (length < 0) return std::string_view(text);
  return std::string_view(text, static_cast<size_t>(length));
}

std::shared_ptr<const CompiledFormat> compiled(const char* text, int32_t length) {
  auto format = std::make_shared<CompiledFormat>();
  compile_format(text, length, *format);
  return format;
}

}  // namespace

std::shared_ptr<const CompiledFormat> compiled_format_of(const char* text, int32_t length) {
  const std::string_view key = format_text(text, length);
  if (key.size() > longest_cached_text) return compiled(text, length);
  FormatCache& cache = format_cache();
  for (size_t i = 0; i < cache.used; ++i) {
    if (cache.entries[i].text != key) continue;
    // Move the hit to the front.
    for (size_t j = i; j > 0; --j) std::swap(cache.entries[j], cache.entries[j - 1]);
    return cache.entries[0].compiled;
  }
  if (cache.used < cached_formats) ++cache.used;
  for (size_t j = cache.used - 1; j > 0; --j) std::swap(cache.entries[j], cache.entries[j - 1]);
  cache.entries[0].text.assign(key);
  cache.entries[0].compiled = compiled(text, length);
  return cache.entries[0].compiled;
}

namespace {

// Out of line, so that a format held already costs no saved registers.
[[gnu::noinline]] void hold_anew(std::shared_ptr<const CompiledFormat>& held, const char* text, int32_t length) {
  held = compiled_format_of(text, length);
}

}  // namespace

void hold_compiled_format(std::shared_ptr<const CompiledFormat>& held, const char* text, int32_t length) {
  // The text compiled last, held already: a statement run again in a loop.
  const FormatCache& cache = format_cache();
  if (cache.used > 0 && held == cache.entries[0].compiled && cache.entries[0].text == format_text(text, length)) {
    return;
  }
  hold_anew(held, text, length);
}

}  // namespace recio
