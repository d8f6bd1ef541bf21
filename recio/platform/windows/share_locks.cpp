#include "recio/platform/share_locks.h"

namespace recio::platform {

// The system's own share modes went with the open (open_file), which refuses a connection
// that another one denies: nothing is left to mark.
ShareResult take_share_marks(int, bool readable, bool writable, const ShareRequest&) {
  return readable || writable ? ShareResult::granted : ShareResult::unsupported;
}

void drop_share_marks(int) {}

}  // namespace recio::platform
