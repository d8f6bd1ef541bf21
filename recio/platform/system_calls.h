#pragma once
// The one seam between recio and the operating system. Tests replace entries to inject a
// failed open, a short write or a full disk; everything else calls through here.

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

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

// Writes every byte (a short write goes on with the rest, an interrupted call is retried, a
// non-blocking descriptor that is full is waited for). Returns false when a real error
// stopped it; errno then holds its cause (0 for a write that took no byte and gave none).
// When written is given it receives the count of bytes the descriptor took, also when the
// write failed part-way.
bool write_all(int descriptor, const char* bytes, size_t size, size_t* written = nullptr);

// One read of at most size bytes: an interrupted call is retried, a non-blocking descriptor
// with nothing to read is waited for. The count (0 at the end of the input), or -1.
ssize_t read_once(int descriptor, char* buffer, size_t size);

// Waits until the non-blocking descriptor can be read (or written); false when the wait
// itself failed.
bool wait_until_ready(int descriptor, bool for_writing);

// Reads until size bytes have arrived, the bytes end in a line feed, or the input ends
// (then input_ended is set); an interrupted call is retried, a non-blocking descriptor with
// nothing to read is waited for. Returns the count, or -1 for a failed read.
ssize_t read_some_lines(int descriptor, char* buffer, size_t size, bool& input_ended);

// One console line from a terminal: the terminal delivers its line end as LF; the line is
// handed on with CR LF, as a console delivers it, at most size bytes.
ssize_t read_terminal_line(int descriptor, char* buffer, size_t size);

}  // namespace recio::platform
