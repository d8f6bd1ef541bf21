#pragma once
// One item of an input statement: its kind and where its value goes.

#include <cstdint>

#include "recio/edit/format_interpreter.h"
#include "recio/edit/item_rules.h"

namespace recio {

struct InputItem {
  ItemKind kind = ItemKind::integer4;
  void* target = nullptr;
  int32_t length = 0;  // a character item: its characters; other kinds: the bytes of the item
};

// The bytes of one element of the kind (one part of a complex item).
constexpr int32_t part_bytes(ItemKind kind) {
  switch (kind) {
    case ItemKind::integer1:
    case ItemKind::logical1: return 1;
    case ItemKind::integer2:
    case ItemKind::logical2: return 2;
    case ItemKind::real8:
    case ItemKind::complex16: return 8;
    default: return 4;
  }
}

// Stores a logical value into 1, 2 or 4 bytes: 1 for true, 0 for false.
void store_logical(void* target, int32_t bytes, bool value);
// Stores an integer already checked for the item's range.
void store_integer(void* target, int32_t bytes, int32_t value);

}  // namespace recio
