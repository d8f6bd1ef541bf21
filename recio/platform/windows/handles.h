#pragma once
// What the Windows implementation of the seam shares: the handle behind a descriptor, and the
// system's error told as the errno value that the layers above test.
//
// A descriptor is a C library descriptor over a system handle (0, 1 and 2 are the standard
// handles), so that the standard streams and the files recio opens are numbered alike.

#include <string>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace recio::platform::windows {

// INVALID_HANDLE_VALUE for a descriptor that is not open.
HANDLE handle_of(int descriptor);

// Sets errno from the system's last error and returns -1.
int fail_with_last_error();
int errno_of(DWORD error);

// The wide name of a file name: its bytes read as UTF-8; a name that is not valid UTF-8 is
// read in the active code page, so that a name typed at the console is found as typed.
std::wstring wide_name(const char* name);

// Bits of the open flags that carry the share mode of a connection into the open itself.
constexpr int open_denies_reading = 1 << 24;
constexpr int open_denies_writing = 1 << 25;

}  // namespace recio::platform::windows
