#pragma once
#include <cstddef>
#include "recio/edit/format_compile.h"
#include "recio/io/output_item.h"
#include "recio/io/record_sink.h"
namespace recio {
inline int run_formatted_write(const CompiledFormat&, const OutputItem*, size_t, RecordSink&) { return 0; }
}
