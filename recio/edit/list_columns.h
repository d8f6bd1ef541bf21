#pragma once
// The columns of list-directed output records: the room for items and each field's width.

namespace recio {

// Columns of a record free for items; the blank that opens a record is not counted.
constexpr int record_room = 79;

// Field widths, not counting the separating blank.
constexpr int integer_width = 11;
constexpr int logical_width = 1;
constexpr int real4_width = 15;
constexpr int real8_width = 24;
constexpr int complex8_width = 2 * real4_width + 3;
constexpr int complex16_width = 2 * real8_width + 3;

}  // namespace recio
