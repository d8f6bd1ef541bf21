#pragma once
// Why a call of the seam failed, in recio's terms: the layers above ask here and never look
// at the system's own error codes.

#include <cstdint>
#include <string>

namespace recio::platform {

enum class Failure : uint8_t {
  done,             // no failure; a write that stopped without a cause (took no byte) too
  refused,          // access denied, a region locked, a program file in use
  read_only,        // the file system takes no writes
  not_open_for_it,  // the descriptor is not open for what was asked
  no_room,          // the disk, the quota or the file's size limit is used up
  no_such_file,     // no file under the name
  not_a_directory,  // a part of the path is no directory
  already_exists,
  a_directory,
  name_too_long,
  too_many_files,   // the process or the system has no descriptor left
  no_position,      // a pipe, FIFO or device: no position to set
  not_applicable,   // the call does not apply to this file (a device or FIFO cannot be cut)
  other,
};

struct FailureCause {
  Failure kind = Failure::done;
  // The system's own words for the failure; for no_room, which room ran out.
  std::string reason;
};

// The cause of the last failed call of the seam in this thread. Interrupted calls and short
// writes never get here: the seam goes on with them itself.
FailureCause last_failure();

// Makes the kind the cause of the last failure, for a failure that recio decides itself (a
// file that cannot exist, a share mode that refuses a connection).
void set_failure(Failure kind);

// The system's words for a kind of failure.
std::string reason_of(Failure kind);

// Closes the descriptor. False, with the cause in last_failure, when the close tells of data
// that may be lost; an interrupted close has closed the descriptor and lost nothing.
bool close_file(int descriptor);

// Cuts the file at the length (the descriptor's position is kept); false with the cause in
// last_failure.
bool cut_file(int descriptor, int64_t length);

}  // namespace recio::platform
