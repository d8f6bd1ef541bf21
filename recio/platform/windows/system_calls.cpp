#include "recio/platform/system_calls.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>

#include "recio/platform/windows/handles.h"

namespace recio::platform {
namespace {

using windows::fail_with_last_error;
using windows::handle_of;

// The console handles give their own line ends and take Ctrl-Z at the start of a line as the
// end of the typed input.
bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode) != 0;
}

constexpr DWORD largest_transfer = 1u << 30;

DWORD transfer_size(size_t size) { return size < largest_transfer ? static_cast<DWORD>(size) : largest_transfer; }

ssize_t read_handle(int descriptor, void* buffer, size_t size) {
  const HANDLE handle = handle_of(descriptor);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return -1;
  }
  DWORD got = 0;
  if (ReadFile(handle, buffer, transfer_size(size), &got, nullptr) == 0) {
    // The writer of a pipe has gone: the input has ended.
    if (GetLastError() == ERROR_BROKEN_PIPE) return 0;
    return fail_with_last_error();
  }
  if (got > 0 && static_cast<const char*>(buffer)[0] == '\x1a' && is_console(handle)) return 0;
  return static_cast<ssize_t>(got);
}

// A read at an offset: the handle's own position is put back afterwards, as a positioned read
// leaves it on POSIX (a synchronous ReadFile with an offset moves it past what it read).
ssize_t read_handle_at(int descriptor, void* buffer, size_t size, int64_t offset) {
  const HANDLE handle = handle_of(descriptor);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return -1;
  }
  LARGE_INTEGER here{};
  if (SetFilePointerEx(handle, LARGE_INTEGER{}, &here, FILE_CURRENT) == 0) return fail_with_last_error();
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset) & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  DWORD got = 0;
  const bool read = ReadFile(handle, buffer, transfer_size(size), &got, &at) != 0;
  const DWORD error = read ? ERROR_SUCCESS : GetLastError();
  SetFilePointerEx(handle, here, nullptr, FILE_BEGIN);
  if (!read) {
    if (error == ERROR_HANDLE_EOF) return 0;
    errno = windows::errno_of(error);
    return -1;
  }
  return static_cast<ssize_t>(got);
}

ssize_t write_handle(int descriptor, const void* bytes, size_t size) {
  const HANDLE handle = handle_of(descriptor);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return -1;
  }
  DWORD put = 0;
  if (WriteFile(handle, bytes, transfer_size(size), &put, nullptr) == 0) return fail_with_last_error();
  return static_cast<ssize_t>(put);
}

int handle_is_terminal(int descriptor) {
  const HANDLE handle = handle_of(descriptor);
  return handle != INVALID_HANDLE_VALUE && is_console(handle) ? 1 : 0;
}

DWORD share_of(int flags) {
  DWORD share = FILE_SHARE_DELETE;
  if ((flags & windows::open_denies_reading) == 0) share |= FILE_SHARE_READ;
  if ((flags & windows::open_denies_writing) == 0) share |= FILE_SHARE_WRITE;
  return share;
}

int open_path(const char* path, int flags, mode_t) {
  const std::wstring name = windows::wide_name(path);
  if (name.empty()) {
    errno = ENOENT;
    return -1;
  }
  const int access_flags = flags & (O_RDONLY | O_WRONLY | O_RDWR);
  DWORD access = GENERIC_READ;
  if (access_flags == O_WRONLY) access = GENERIC_WRITE;
  if (access_flags == O_RDWR) access = GENERIC_READ | GENERIC_WRITE;
  const DWORD creation = (flags & O_CREAT) != 0 ? ((flags & O_EXCL) != 0 ? CREATE_NEW : OPEN_ALWAYS) : OPEN_EXISTING;
  // FILE_FLAG_BACKUP_SEMANTICS lets a directory open, so that it is refused as a directory.
  const HANDLE handle = CreateFileW(name.c_str(), access, share_of(flags), nullptr, creation,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return fail_with_last_error();
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), (flags & (O_WRONLY | O_RDWR)) | O_BINARY);
  if (descriptor < 0) {
    CloseHandle(handle);
    errno = EMFILE;
    return -1;
  }
  return descriptor;
}

int close_descriptor(int descriptor) { return _close(descriptor); }

int delete_path(const char* path) {
  const std::wstring name = windows::wide_name(path);
  if (name.empty()) {
    errno = ENOENT;
    return -1;
  }
  return DeleteFileW(name.c_str()) != 0 ? 0 : fail_with_last_error();
}

// The handle of a descriptor of a file on a disk; else INVALID_HANDLE_VALUE with errno set
// (to not_a_disk_file for a device or pipe).
HANDLE disk_file_handle(int descriptor, int not_a_disk_file) {
  const HANDLE handle = handle_of(descriptor);
  errno = handle == INVALID_HANDLE_VALUE ? EBADF : not_a_disk_file;
  return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK ? handle : INVALID_HANDLE_VALUE;
}

int64_t move_to(int descriptor, int64_t offset, int whence) {
  const HANDLE handle = disk_file_handle(descriptor, ESPIPE);
  if (handle == INVALID_HANDLE_VALUE) return -1;
  const DWORD method = whence == SEEK_END ? FILE_END : whence == SEEK_CUR ? FILE_CURRENT : FILE_BEGIN;
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  LARGE_INTEGER reached;
  if (SetFilePointerEx(handle, distance, &reached, method) == 0) return fail_with_last_error();
  return reached.QuadPart;
}

int cut_at(int descriptor, int64_t length) {
  const HANDLE handle = disk_file_handle(descriptor, EINVAL);
  if (handle == INVALID_HANDLE_VALUE) return -1;
  LARGE_INTEGER none{};
  LARGE_INTEGER position;
  if (SetFilePointerEx(handle, none, &position, FILE_CURRENT) == 0) return fail_with_last_error();
  LARGE_INTEGER end;
  end.QuadPart = length;
  const bool cut = SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) != 0 && SetEndOfFile(handle) != 0;
  const DWORD error = GetLastError();
  SetFilePointerEx(handle, position, nullptr, FILE_BEGIN);
  if (cut) return 0;
  errno = windows::errno_of(error);
  return -1;
}

// The kind and size of an open handle in the terms of a status.
int status_of_handle(HANDLE handle, struct stat* status) {
  std::memset(status, 0, sizeof *status);
  switch (GetFileType(handle)) {
    case FILE_TYPE_CHAR: status->st_mode = S_IFCHR; return 0;
    case FILE_TYPE_PIPE: status->st_mode = _S_IFIFO; return 0;
    case FILE_TYPE_DISK: break;
    default:
      if (GetLastError() != NO_ERROR) return fail_with_last_error();
      status->st_mode = S_IFCHR;
      return 0;
  }
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileInformationByHandle(handle, &information) == 0) return fail_with_last_error();
  const bool directory = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  status->st_mode = directory ? S_IFDIR : S_IFREG;
  status->st_dev = information.dwVolumeSerialNumber;
  status->st_ino = static_cast<_ino_t>(information.nFileIndexLow);
  status->st_nlink = static_cast<short>(information.nNumberOfLinks);
  status->st_size = static_cast<_off_t>(information.nFileSizeLow);
  return 0;
}

int status_of_descriptor(int descriptor, struct stat* status) {
  const HANDLE handle = handle_of(descriptor);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return -1;
  }
  return status_of_handle(handle, status);
}

int status_of_path(const char* path, struct stat* status) {
  const std::wstring name = windows::wide_name(path);
  if (name.empty()) {
    errno = ENOENT;
    return -1;
  }
  const HANDLE handle = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return fail_with_last_error();
  const int result = status_of_handle(handle, status);
  CloseHandle(handle);
  return result;
}

constexpr SystemCalls operating_system_calls{
    read_handle, write_handle, handle_is_terminal, open_path, close_descriptor, delete_path, move_to, cut_at,
    status_of_path, status_of_descriptor, nullptr, nullptr, status_of_path, read_handle_at,
};

SystemCalls current_calls = operating_system_calls;

}  // namespace

SystemCalls& system_calls() { return current_calls; }

void restore_system_calls() { current_calls = operating_system_calls; }

// Handles here block: a handle is ready when a call on it returns.
bool wait_until_ready(int, bool) { return true; }

// The console delivers a typed line with CR LF already; a line that ends in LF alone gets its
// CR, as on a terminal.
int64_t read_terminal_line(int descriptor, char* buffer, size_t size) {
  int64_t got = read_once(descriptor, buffer, size);
  if (got <= 0) return got;
  size_t count = static_cast<size_t>(got);
  if (buffer[count - 1] != '\n' || (count >= 2 && buffer[count - 2] == '\r')) return got;
  buffer[count - 1] = '\r';
  if (count < size) buffer[count++] = '\n';
  return static_cast<int64_t>(count);
}

}  // namespace recio::platform
