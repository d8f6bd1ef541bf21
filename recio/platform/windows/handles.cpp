/*
 * Translates between the C library's terms and the system's: descriptors to handles, system errors
 * to errno values, and narrow file names to wide ones.
 */
#include "recio/platform/windows/handles.h"

#include <cerrno>
#include <io.h>

namespace recio::platform::windows {

HANDLE handle_of(int descriptor) {
  const intptr_t handle = _get_osfhandle(descriptor);
  // -2 marks a standard stream with no handle behind it; callers need to test one value only.
  return handle == -1 || handle == -2 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(handle);
}

int errno_of(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_DRIVE: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return EPIPE;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_NEGATIVE_SEEK: return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    // An unlisted error still gives a nonzero errno.
    default: return EINVAL;
  }
}

int fail_with_last_error() {
  // The last error must be read before any other system call can replace it.
  errno = errno_of(GetLastError());
  return -1;
}

namespace {

std::wstring converted(const char* name, UINT code_page, DWORD flags) {
  // The length -1 makes the count include the terminator: "abc" gives 4, and the resize below
  // leaves 3.
  const int length = MultiByteToWideChar(code_page, flags, name, -1, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(code_page, flags, name, -1, wide.data(), length);
  wide.resize(static_cast<size_t>(length - 1));
  return wide;
}

}  // namespace

std::wstring wide_name(const char* name) {
  if (*name == '\0') return {};
  // The strict flag makes malformed UTF-8 fail and come back empty, which selects the code page.
  std::wstring wide = converted(name, CP_UTF8, MB_ERR_INVALID_CHARS);
  if (wide.empty()) wide = converted(name, CP_ACP, 0);
  return wide;
}

}  // namespace recio::platform::windows
