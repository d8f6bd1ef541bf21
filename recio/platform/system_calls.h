#pragma once
// The one seam between recio and the operating system. Tests replace entries to inject a
// failed open, a short write or a full disk; everything else calls through here.

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace recio::platform {

struct SystemCalls {
  ssize_t (*read)(int descriptor, void* buffer, size_t size);
  ssize_t (*write)(int descriptor, const void* buffer, size_t size);
  int (*is_terminal)(int descriptor);
  int (*open)(const char* path, int flags, mode_t mode);
  int (*close)(int descriptor);
  int (*unlink)(const char* path);
  off_t (*seek)(int descriptor, off_t offset, int whence);
  int (*truncate)(int descriptor, off_t length);
  int (*file_status)(const char* path, struct stat* status);        // stat
  int (*descriptor_status)(int descriptor, struct stat* status);    // fstat
  int (*lock)(int descriptor, int command, struct flock* region);   // fcntl on a lock
};

SystemCalls& system_calls();
// Puts back the operating system's own calls.
void restore_system_calls();

enum class WriteResult : uint8_t { written, refused, disk_full, failed };

// Writes every byte (a short write goes on with the rest, an interrupted call is retried);
// only a real error stops it.
WriteResult write_all(int descriptor, const char* bytes, size_t size);

// Reads until size bytes have arrived, the bytes end in a line feed, or the input ends
// (then input_ended is set); an interrupted call is retried. Returns the count, or -1 for a
// failed read.
ssize_t read_some_lines(int descriptor, char* buffer, size_t size, bool& input_ended);

// One console line from a terminal: the terminal delivers its line end as LF; the line is
// handed on with CR LF, as a console delivers it, at most size bytes.
ssize_t read_terminal_line(int descriptor, char* buffer, size_t size);

}  // namespace recio::platform
