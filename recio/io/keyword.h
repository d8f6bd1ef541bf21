#pragma once
// Keyword values of specifiers: compared without regard to letter case; the given text may be
// longer than the keyword only by trailing blanks.

#include <cstdint>
#include <string_view>

namespace recio {

inline bool keyword_matches(const char* text, int32_t length, std::string_view keyword) {
  if (length < 0) length = 0;
  if (static_cast<size_t>(length) < keyword.size()) return false;
  for (size_t i = 0; i < keyword.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != keyword[i]) return false;
  }
  for (int32_t i = static_cast<int32_t>(keyword.size()); i < length; ++i)
    if (text[i] != ' ') return false;
  return true;
}

}  // namespace recio
