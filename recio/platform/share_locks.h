#pragma once
// Share modes of connections, built from open file description locks, since the platform
// has no share modes of its own.
//
// Each connection marks what it does and what it denies with locks on the file at offsets
// far beyond any data (from 2^62 on), so the marks never touch file contents:
//   role 0 "reads", role 1 "writes", role 2 "denies reading", role 3 "denies writing".
// A connection first takes its own marks, then tests the roles it conflicts with for marks
// of any other connection: one that reads tests "denies reading", one that denies writing
// tests "writes", and so on. Taking before testing means that of two connections made at
// the same moment at least one sees the other.
//
// What it covers: connections made by programs of this system, in any processes, on one
// file, for as long as each stays connected (the marks go with the descriptor's close).
// What it does not: the locks are advisory, so other programs read and write the file as
// they like, and a file deleted by STATUS='REPLACE' is deleted whatever its marks say. On a
// file system without such locks the modes are not enforced.

#include <cstdint>

namespace recio::platform {

struct ShareRequest {
  bool reads = false;
  bool writes = false;
  bool denies_reading = false;
  bool denies_writing = false;
};

enum class ShareResult : uint8_t {
  granted,
  refused,      // another connection's marks forbid this one
  unsupported,  // the file takes no locks (a device, some file systems): nothing enforced
};

// Offsets of the marks.
constexpr int64_t share_mark_base = int64_t{1} << 62;
constexpr int64_t share_role_span = int64_t{1} << 32;
// Write-only descriptors cannot take shared locks, so each takes an exclusive lock on a
// byte of its own within the role: at most this many at once.
constexpr int64_t share_exclusive_slots = int64_t{1} << 20;

// Takes the marks of a connection on its descriptor, or refuses it (then no mark is left).
// readable/writable: how the descriptor was opened.
ShareResult take_share_marks(int descriptor, bool readable, bool writable, const ShareRequest& request);

// Drops the marks of the connection on its descriptor: at its close, so that they go even
// while a process forked since still holds the descriptor.
void drop_share_marks(int descriptor);

}  // namespace recio::platform
