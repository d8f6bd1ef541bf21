#pragma once
// The file that the share-mode tests connect, and its OPEN with ACTION= and SHARE=.

#include <cstdint>
#include <string>

#include "recio/recio.h"

namespace recio::testing {

constexpr const char* shared_file = "shared.dat";

inline OpenText open_text(const char* value) {
  return {value, value == nullptr ? 0 : static_cast<int32_t>(std::char_traits<char>::length(value))};
}

// shared.dat with ACTION and SHARE (null: absent), error return.
inline int32_t open_shared(int32_t unit, const char* action, const char* share) {
  const OpenText none;
  return open_unit(unit, open_text(shared_file), none, none, none, nullptr, none, none, open_text(action), none,
                   none, nullptr, none, nullptr, none, open_text(share), none, 1);
}

}  // namespace recio::testing
