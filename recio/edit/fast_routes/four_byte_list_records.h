#pragma once
// The records of a list-directed output statement that begins with 4-byte reals and
// integers, written whole into the unit's block: one room check per record, each field's
// words stored where the record goes. The route beside run_list_layout's general one, which
// stays the definition of the records.

#include <cstddef>

#include "recio/edit/output_item.h"
#include "recio/edit/record_sink.h"

namespace recio {

// Writes the statement's records while they hold only 4-byte reals and integers, on a sink
// that opens its records to straight writing: each record whole in the block, with its line
// end, when the item after it begins the next one; the statement's last record as the
// characters of the current record, left for the statement to end. Returns the number of
// items so written: 0 when none was, all of them when the last record was begun. After fewer,
// the general layout goes on at the start of a record that follows a field: nothing owed, the
// whole room free, the next field with its separating blank.
size_t write_four_byte_list_records(const OutputItems& items, RecordSink& record);

}  // namespace recio
