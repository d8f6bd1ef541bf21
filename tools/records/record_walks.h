// Walking a file by the layout of its form, listing each record as it is met.
#pragma once

#include <cstdint>
#include <string>

#include "byte_lines.h"
#include "byte_source.h"
#include "records_options.h"

namespace recio::records {

// How a walk ended. The listing holds every record before a fault, and what the file holds of
// the record at fault.
enum class WalkEnd {
  listed,     // the whole file was listed
  malformed,  // the bytes do not have the form's layout; `message` says where
  unreadable, // a read failed; `message` says where
};

struct WalkResult {
  WalkEnd end = WalkEnd::listed;
  std::string message;
};

WalkResult walk_records(ByteSource& in, const RecordsOptions& options, Listing& out);

}  // namespace recio::records
