/*
 * Enforces share modes with advisory byte-range locks placed far beyond the data. take_share_marks
 * first locks a byte for each thing the connection does or denies, then looks for other
 * connections' locks in the opposing roles, and drops its own marks unless the request is granted.
 * The locks belong to the open file description, so a connection never conflicts with its own
 * marks.
 */
#include "recio/platform/share_locks.h"

#include <cerrno>
#include <fcntl.h>

#include "recio/platform/system_calls.h"

namespace recio::platform {
namespace {

// The values are multiplied into offsets: denies_reading, 2, starts at 2^62 + 2 * 2^32.
enum class Role : int { reads = 0, writes = 1, denies_reading = 2, denies_writing = 3 };

int64_t role_start(Role role) { return share_mark_base + static_cast<int64_t>(role) * share_role_span; }

struct flock region_of(short type, int64_t start, int64_t length) {
  // Zeroing also clears l_pid, which the F_OFD_ commands require to be 0.
  struct flock region {};
  region.l_type = type;
  region.l_whence = SEEK_SET;
  region.l_start = static_cast<off_t>(start);
  region.l_len = static_cast<off_t>(length);
  return region;
}

enum class MarkResult : uint8_t { taken, unsupported };

// A readable descriptor marks the role with a shared lock on its first byte; a write-only
// one needs an exclusive lock, on the first byte after it that nobody holds.
MarkResult take_mark(int descriptor, bool readable, Role role) {
  SystemCalls& calls = system_calls();
  if (readable) {
    struct flock region = region_of(F_RDLCK, role_start(role), 1);
    return calls.lock(descriptor, F_OFD_SETLK, &region) == 0 ? MarkResult::taken : MarkResult::unsupported;
  }
  // Slot 0 is left to the shared locks of readable descriptors. If another connection holds slot
  // 1, the lock fails with EAGAIN or EACCES and slot 2 is tried; a different error means that
  // locking does not work here.
  for (int64_t slot = 1; slot < share_exclusive_slots; ++slot) {
    struct flock region = region_of(F_WRLCK, role_start(role) + slot, 1);
    if (calls.lock(descriptor, F_OFD_SETLK, &region) == 0) return MarkResult::taken;
    if (errno != EAGAIN && errno != EACCES) return MarkResult::unsupported;
  }
  return MarkResult::unsupported;
}

// Whether a connection other than this descriptor's holds a mark of the role.
bool others_hold(int descriptor, Role role) {
  // Asking about a write lock finds shared and exclusive marks alike, over byte 0 and all the
  // slots. With no conflict the system sets l_type to F_UNLCK.
  struct flock region = region_of(F_WRLCK, role_start(role), share_exclusive_slots);
  if (system_calls().lock(descriptor, F_OFD_GETLK, &region) != 0) return false;
  return region.l_type != F_UNLCK;
}

}  // namespace

void drop_share_marks(int descriptor) {
  // One unlock spans all four roles; bytes that were never locked do no harm.
  struct flock region = region_of(F_UNLCK, share_mark_base, 4 * share_role_span);
  system_calls().lock(descriptor, F_OFD_SETLK, &region);
}

ShareResult take_share_marks(int descriptor, bool readable, bool writable, const ShareRequest& request) {
  struct Mark {
    bool wanted;
    Role role;
    Role conflicting;
  };
  // A connection that reads and denies writing takes roles 0 and 3, then tests roles 2 and 1.
  const Mark marks[] = {
      {request.reads, Role::reads, Role::denies_reading},
      {request.writes, Role::writes, Role::denies_writing},
      {request.denies_reading, Role::denies_reading, Role::reads},
      {request.denies_writing, Role::denies_writing, Role::writes},
  };
  if (!readable && !writable) return ShareResult::unsupported;
  for (const Mark& mark : marks) {
    if (!mark.wanted) continue;
    if (take_mark(descriptor, readable, mark.role) == MarkResult::unsupported) {
      drop_share_marks(descriptor);
      return ShareResult::unsupported;
    }
  }
  for (const Mark& mark : marks) {
    if (mark.wanted && others_hold(descriptor, mark.conflicting)) {
      // Without this, a refused connection would go on blocking others while its descriptor stays
      // open.
      drop_share_marks(descriptor);
      return ShareResult::refused;
    }
  }
  return ShareResult::granted;
}

}  // namespace recio::platform
