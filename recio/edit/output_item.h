#pragma once
// One captured item of an output statement: its kind and its value, taken at the put call.

#include <cstdint>

namespace recio {

// The code each item call passes; the editors select their editing by it.
enum class ItemKind : uint8_t {
  integer1 = 1,
  integer2 = 2,
  integer4 = 3,
  logical1 = 6,
  logical2 = 7,
  logical4 = 8,
  character = 10,
  real4 = 11,
  real8 = 12,
  complex8 = 14,   // two 4-byte reals
  complex16 = 15,  // two 8-byte reals
};

struct OutputItem {
  ItemKind kind = ItemKind::integer4;
  union {
    int32_t integer;     // integer1, integer2, integer4 (widened with sign), logical kinds
    float real4;
    double real8;
    float complex8[2];   // real part, imaginary part
    double complex16[2];
  } value{};
  // A character item: its private copy lives in the statement's text pool.
  const char* text = nullptr;
  int32_t text_length = 0;
};

}  // namespace recio
