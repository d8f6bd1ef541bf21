#pragma once
// Interpreting a compiled format over the items of an output statement: matching items to
// data edit descriptors, writing literals, positioning, ending records and reverting.

#include <cstddef>
#include <cstdint>

#include "recio/edit/format_compile.h"
#include "recio/edit/output_item.h"
#include "recio/edit/record_sink.h"

namespace recio {

// How the current data edit descriptor edits one element: its entry's operands, the
// marker of w looked up, fitted to the element's kind when it is G.
struct CurrentDescriptor {
  FormatEntryKind kind = FormatEntryKind::error;
  int32_t w = 0;
  int32_t d = 1;
  int32_t e = 2;
  bool has_w = false;
  bool exponent_letter_d = false;
};

// Where a pass of a group that takes no item began (group_without_items): what every later
// pass depends on. The characters a pass writes, and where, follow from these alone, never
// from the record's characters.
struct PassStart {
  int64_t placements = 0;  // FormatState::placements
  int64_t writes = 0;      // FormatState::writes
  int position = 0;
  int length = 0;
  int pending_blanks = 0;
  int32_t scale_factor = 0;
  bool plus_sign = false;
  bool keep_open = false;
  bool blanks_are_zeros = false;
};

struct GroupFrame {
  int32_t restart = 0;      // the entry just after the group start
  int32_t passes_left = 0;
  // A group without items of more than one pass: its passes are compared, each with the one
  // before it. Only then are the fields below kept.
  bool compared = false;
  bool previous_pass_wrote = false;
  PassStart pass;
};

struct FormatState {
  int32_t position = 0;  // next entry to read
  // The data edit descriptor last reached, and its w as looked up when it was reached (a
  // marker's value, never below 0). The entry is pointed to, not copied: editing reads its
  // operands straight from the compiled format.
  const FormatEntry* descriptor = nullptr;
  int32_t descriptor_w = 0;
  int32_t remaining = 0;  // uses left of the current descriptor's repeat count
  GroupFrame groups[max_group_depth];
  int depth = 0;
  int32_t scale_factor = 0;
  bool plus_sign = false;
  bool keep_open = false;
  bool blanks_are_zeros = false;  // input: BZ in force (the unit's BLANK= at the start)
  int error = 0;  // the run-time error number once a step has failed
  // Literals and moves by T and TL reached, and the literals among them that wrote a
  // character (owed blanks included): what a pass of a group without items did.
  int64_t placements = 0;
  int64_t writes = 0;
};

enum class DescriptorStep : uint8_t {
  descriptor,     // state.descriptor serves the item
  no_descriptor,  // stopped (items exhausted), or no descriptor is left for the item
  failed,         // an entry raised state.error
};

// Reads entries from state.position on, performing literals and control entries, up to the
// next data edit descriptor. for_item is true while an item waits for a descriptor, false
// once the items are exhausted (interpretation then stops at the next data edit
// descriptor, colon or end of format).
DescriptorStep next_data_descriptor(FormatState& state, const CompiledFormat& format, bool for_item,
                                    RecordSink& record);

// Writes the items under the format into the record. Returns 0, or the run-time error
// number that interpretation met; what came before it has taken effect on the record.
// The caller raises the error and ends the last record.
int run_formatted_write(const CompiledFormat& format, const OutputItems& items, RecordSink& record);

}  // namespace recio
