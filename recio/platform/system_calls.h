#pragma once
// The one seam between recio and the operating system. Tests replace entries to inject a
// failed open, a short write or a full disk; everything else calls through here. Only
// recio/platform and the tests include this header: io/ and rt/ use the calls of
// descriptors.h, files.h and failure.h, which speak recio's terms.

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "recio/platform/descriptors.h"

// Only the POSIX build fills in the lock and the wait entries; the Windows build has share
// modes and waits of its own and leaves them empty.
struct flock;
struct pollfd;

namespace recio::platform {

struct SystemCalls {
  ssize_t (*read)(int descriptor, void* buffer, size_t size);
  ssize_t (*write)(int descriptor, const void* buffer, size_t size);
  int (*is_terminal)(int descriptor);
  int (*open)(const char* path, int flags, mode_t mode);
  int (*close)(int descriptor);
  int (*unlink)(const char* path);
  int64_t (*seek)(int descriptor, int64_t offset, int whence);
  int (*truncate)(int descriptor, int64_t length);
  int (*file_status)(const char* path, struct stat* status);        // stat
  int (*descriptor_status)(int descriptor, struct stat* status);    // fstat
  int (*lock)(int descriptor, int command, struct flock* region);   // fcntl on a lock
  int (*poll)(struct pollfd* descriptors, unsigned long count, int timeout);
  int (*link_status)(const char* path, struct stat* status);        // lstat
  // Reads at the offset without moving the descriptor's position (pread).
  ssize_t (*read_at_offset)(int descriptor, void* buffer, size_t size, int64_t offset);
};

SystemCalls& system_calls();
// Puts back the operating system's own calls.
void restore_system_calls();

}  // namespace recio::platform
