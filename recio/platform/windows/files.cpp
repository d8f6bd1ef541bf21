/*
 * Opens files and answers what a path or descriptor refers to, for Windows. open_file and the
 * status queries go through the table that system_calls() returns, while identities and sizes also
 * ask the system directly by handle. A failed lookup gives nullopt, false or -1, but something
 * that exists without a file index gets the default FileIdentity, which is_null_device tests for.
 */
#include "recio/platform/files.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include "recio/platform/common/process.h"
#include "recio/platform/system_calls.h"
#include "recio/platform/windows/handles.h"

namespace recio::platform {
namespace {

// Indexed by the value of FileAccess, so the order matters; the assertion below checks only the
// length.
constexpr std::array access_flags{O_RDONLY, O_WRONLY, O_RDWR};
static_assert(access_flags.size() == static_cast<size_t>(FileAccess::readwrite) + 1,
              "access_flags holds a flag per FileAccess");

int open_flags(FileAccess access, FileCreation creation, const ShareRequest& share) {
  int flags = access_flags[static_cast<size_t>(access)] | O_BINARY | O_NOINHERIT;
  if (creation == FileCreation::exclusive) flags |= O_CREAT | O_EXCL;
  // open_path turns these two bits into a missing FILE_SHARE_READ or FILE_SHARE_WRITE.
  if (share.denies_reading) flags |= windows::open_denies_reading;
  if (share.denies_writing) flags |= windows::open_denies_writing;
  return flags;
}

// The volume serial number and the file index: one file however it is named.
std::optional<FileIdentity> identity_of_handle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information;
  if (handle == INVALID_HANDLE_VALUE || GetFileInformationByHandle(handle, &information) == 0) return std::nullopt;
  // High 1 and low 2 give index 0x100000002; widening before the shift keeps the high half from
  // being lost.
  return FileIdentity{information.dwVolumeSerialNumber,
                      (uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

bool status_mode(const char* path, int& mode) {
  struct stat status {};
  if (system_calls().file_status(path, &status) != 0) return false;
  mode = status.st_mode;
  return true;
}

}  // namespace

uint64_t process_number() { return GetCurrentProcessId(); }

const char* const null_device_name = "NUL";

// The system's own device of that name, when it has one: \\.\COM1 and the like.
std::string system_device_path(std::string_view device_name) {
  const std::string name(device_name);
  const std::wstring wide = windows::wide_name(name.c_str());
  wchar_t target[512];
  // Only whether the name is defined matters; the target is not used. The size counts characters,
  // 512, not bytes.
  if (QueryDosDeviceW(wide.c_str(), target, sizeof target / sizeof target[0]) == 0) return {};
  return "\\\\.\\" + name;
}

int open_file(const char* path, FileAccess access, FileCreation creation, const ShareRequest& share) {
  SystemCalls& calls = system_calls();
  int descriptor;
  do {
    descriptor = calls.open(path, open_flags(access, creation, share), created_file_mode);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return -1;
  struct stat status {};
  // A directory can open, since open_path passes FILE_FLAG_BACKUP_SEMANTICS, so it is refused
  // here.
  if (calls.descriptor_status(descriptor, &status) == 0 && (status.st_mode & S_IFMT) == S_IFDIR) {
    calls.close(descriptor);
    // Set after the close, which may change errno itself.
    errno = EISDIR;
    return -1;
  }
  return descriptor;
}

std::optional<FileIdentity> identity_of_path(const char* path) {
  int mode = 0;
  // Tells a path that cannot be looked up, which gives nullopt, from one that merely has no index.
  if (!status_mode(path, mode)) return std::nullopt;
  const std::wstring name = windows::wide_name(path);
  // Zero access asks for attributes only, so another opener's share mode does not refuse it.
  const HANDLE handle = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return FileIdentity{};
  std::optional<FileIdentity> identity = identity_of_handle(handle);
  CloseHandle(handle);
  // A device has no index: all of one kind are one.
  return identity ? identity : FileIdentity{};
}

std::optional<FileIdentity> identity_of_descriptor(int descriptor) {
  struct stat status {};
  // A descriptor that is not open ends here, before the default identity could stand for it.
  if (system_calls().descriptor_status(descriptor, &status) != 0) return std::nullopt;
  std::optional<FileIdentity> identity = identity_of_handle(windows::handle_of(descriptor));
  return identity ? identity : FileIdentity{};
}

bool is_regular_file(int descriptor) {
  struct stat status {};
  return system_calls().descriptor_status(descriptor, &status) == 0 && (status.st_mode & S_IFMT) == S_IFREG;
}

bool names_fifo(const char* path) {
  int mode = 0;
  return status_mode(path, mode) && (mode & S_IFMT) == _S_IFIFO;
}

// Names here are no links.
bool names_dangling_link(const char*) { return false; }

bool names_regular_file(const char* path) {
  int mode = 0;
  return status_mode(path, mode) && (mode & S_IFMT) == S_IFREG;
}

bool is_null_device(const FileIdentity& identity) { return identity == FileIdentity{}; }

int64_t file_size(int descriptor) {
  struct stat status {};
  if (system_calls().descriptor_status(descriptor, &status) != 0) return -1;
  LARGE_INTEGER size;
  // Asked of the handle because status_of_handle fills st_size from the low 32 bits only.
  if (GetFileSizeEx(windows::handle_of(descriptor), &size) == 0) return -1;
  return size.QuadPart;
}

}  // namespace recio::platform
