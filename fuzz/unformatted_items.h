#pragma once
// Items of the unformatted and direct-access fuzz targets, read into targets sized exactly
// for them: each lives in its own allocation of its own size, so a byte moved outside it is
// an out-of-bounds access the address sanitizer reports. An item byte:
//   bits 0-3  the kind (below)
//   bits 4-7  a size factor f for a text (3 f characters) and for get_bytes (f * f * 5 bytes)
//
// Every call asks for error return and must give 0, -1 or an error number of the library;
// a report on standard error stops the target (fuzz_console.h).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/fuzz_console.h"
#include "recio/recio.h"

namespace recio::fuzzing {

class ItemBytes {
 public:
  ItemBytes(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
  bool empty() const { return position_ == size_; }
  uint8_t next() { return empty() ? 0 : bytes_[position_++]; }

 private:
  const uint8_t* bytes_;
  size_t size_;
  size_t position_ = 0;
};

inline void check_code(int32_t code) {
  if (code == 0 || code == -1) return;
  if (error_message(code) == "run-time error") property_failed("a call returned an unknown code");
}

template <typename T>
int32_t get_one(int32_t (*get)(T*)) {
  const std::unique_ptr<T> target = std::make_unique<T>();
  return get(target.get());
}

// Reads one item of the kind the byte gives into a target of exactly its size.
inline int32_t get_item(uint8_t item) {
  const unsigned factor = item >> 4;
  switch (item & 15) {
    case 0: return get_one<int32_t>(get_integer);
    case 1: return get_one<float>(get_real);
    case 2: return get_one<int8_t>(get_integer1);
    case 3: return get_one<int16_t>(get_integer2);
    case 4: return get_one<double>(get_double);
    case 5: return get_one<int8_t>(get_logical);
    case 6: return get_one<int16_t>(get_logical);
    case 7: return get_one<int32_t>(get_logical);
    case 8: {
      const std::unique_ptr<float[]> parts = std::make_unique<float[]>(2);
      return get_complex(parts.get());
    }
    case 9: {
      const std::unique_ptr<double[]> parts = std::make_unique<double[]>(2);
      return get_double_complex(parts.get());
    }
    case 10:
    case 11:
    case 12: {
      const int32_t length = static_cast<int32_t>(3 * factor);
      const std::unique_ptr<char[]> text = std::make_unique<char[]>(static_cast<size_t>(length));
      return get_text(text.get(), length);
    }
    default: {
      const int64_t count = static_cast<int64_t>(factor) * factor * 5;
      const std::unique_ptr<uint8_t[]> bytes = std::make_unique<uint8_t[]>(static_cast<size_t>(count));
      return get_bytes(bytes.get(), count);
    }
  }
}

// The items of one input statement already begun with code begun: count item bytes from the
// stream, read until the first failure; the statement is ended in any case.
inline int32_t read_items(int32_t begun, unsigned count, ItemBytes& items) {
  int32_t code = begun;
  for (unsigned i = 0; i < count; ++i) {
    const uint8_t item = items.next();
    if (code == 0) code = get_item(item);
  }
  const int32_t ended = end_statement();
  return code != 0 ? code : ended;
}

// An output statement already begun: argument * 3 bytes of the value 0x5A in one put_bytes.
inline int32_t write_bytes(int32_t begun, unsigned argument) {
  int32_t code = begun;
  const size_t count = 3 * static_cast<size_t>(argument);
  const std::unique_ptr<uint8_t[]> bytes = std::make_unique<uint8_t[]>(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = 0x5A;
  if (code == 0) code = put_bytes(bytes.get(), static_cast<int64_t>(count));
  const int32_t ended = end_statement();
  return code != 0 ? code : ended;
}

}  // namespace recio::fuzzing
