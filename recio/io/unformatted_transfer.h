#pragma once
// The bytes of an unformatted statement: an output statement builds its one record from its
// items in memory order, an input statement reads its items from the record its unit's
// target found.

#include <cstdint>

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

}  // namespace recio
