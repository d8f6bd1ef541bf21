#pragma once
// List-directed output: every number right-justified in a field of its kind's width, texts
// copied unchanged, a new record whenever the next item does not fit.

#include <cstddef>

#include "recio/edit/output_item.h"
#include "recio/edit/record_sink.h"

namespace recio {

// Lays out the items of one statement; the caller ends the last record.
void run_list_layout(const OutputItems& items, RecordSink& record);

}  // namespace recio
