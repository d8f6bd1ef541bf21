#pragma once
// The bytes of an unformatted statement: an output statement builds its one record from its
// items in memory order, an input statement reads its items from the record its unit's
// target found.

#include <cstdint>
#include <cstring>

#include "recio/edit/output_item.h"
#include "recio/io/io_statement.h"

namespace recio {

// Records of unformatted files hold at most this many bytes: a sequential record's length
// markers are 4-byte counts.
constexpr int64_t largest_unformatted_record = INT32_MAX;

// The item's bytes, a text's characters, go after those of the items before (6446 when the
// record would grow beyond largest_unformatted_record).
void append_unformatted_item(IoStatement& s, const OutputItem& item);
void append_unformatted_bytes(IoStatement& s, const void* bytes, int64_t count);

// The statement's record goes to its unit, as its target writes one.
void write_unformatted_record(IoStatement& s);

// The next count bytes of the statement's record into target: 6523 when the record has fewer
// left, 6501 at the end of the file, 6500 when the read fails.
void read_unformatted_bytes(IoStatement& s, void* target, int64_t count);

// The fast routes of the item calls of unformatted statements, inline: they do what
// append_unformatted_item and read_unformatted_bytes do in the common case, and say false
// (having done nothing) for every other, which then takes the item call's step with its checks.

// An item of a value kind whose bytes fit the record's room without growing it.
inline bool append_value_in_room(IoStatement& s, const OutputItem& item) {
  char bytes[8];
  size_t n = 0;
  const auto& v = item.value;
  switch (item.kind) {
    case ItemKind::integer1:
    case ItemKind::logical1: {
      const auto byte = static_cast<int8_t>(v.integer);
      std::memcpy(bytes, &byte, n = 1);
      break;
    }
    case ItemKind::integer2:
    case ItemKind::logical2: {
      const auto half = static_cast<int16_t>(v.integer);
      std::memcpy(bytes, &half, n = 2);
      break;
    }
    case ItemKind::integer4:
    case ItemKind::logical4: std::memcpy(bytes, &v.integer, n = 4); break;
    case ItemKind::real4: std::memcpy(bytes, &v.real4, n = 4); break;
    case ItemKind::real8: std::memcpy(bytes, &v.real8, n = 8); break;
    case ItemKind::complex8: std::memcpy(bytes, v.complex8, n = 8); break;
    default: return false;
  }
  UnformattedBytes& record = s.unformatted_bytes;
  return record.size() + n <= static_cast<size_t>(largest_unformatted_record) && record.append_in_room(bytes, n);
}

// n bytes of a record held whole in the unit's block, when it has them left.
inline bool take_held_bytes(IoStatement& s, void* target, int64_t n) {
  if (s.unformatted_held == nullptr || s.unformatted_left < n) return false;
  std::memcpy(target, s.unformatted_held, static_cast<size_t>(n));
  s.unformatted_held += n;
  s.unformatted_left -= n;
  return true;
}

}  // namespace recio
