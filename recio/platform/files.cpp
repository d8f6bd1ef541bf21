/*
 * Opens files by name and answers questions about them from their stat data, through the
 * replaceable system calls. open_file turns the access and creation rule into open flags, then
 * checks the opened descriptor so that a directory is turned away. The identity functions reduce a
 * status to device and inode, which is how two names for one file, or the null device, are
 * recognised.
 */
#include "recio/platform/files.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "recio/platform/common/process.h"
#include "recio/platform/system_calls.h"

namespace recio::platform {
namespace {

// Indexed by FileAccess, whose last access is readwrite.
constexpr std::array access_flags{O_RDONLY, O_WRONLY, O_RDWR};
static_assert(access_flags.size() == static_cast<size_t>(FileAccess::readwrite) + 1,
              "access_flags holds a flag per FileAccess");

int open_flags(FileAccess access, FileCreation creation) {
  // O_NOCTTY keeps an opened terminal from becoming the controlling one; O_CLOEXEC keeps the
  // descriptor out of programs the process executes.
  int flags = access_flags[static_cast<size_t>(access)] | O_NOCTTY | O_CLOEXEC;
  if (creation == FileCreation::exclusive) flags |= O_CREAT | O_EXCL;
  return flags;
}

FileIdentity identity_from(const struct stat& status) {
  return {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

}  // namespace

uint64_t process_number() { return static_cast<uint64_t>(::getpid()); }

const char* const null_device_name = "/dev/null";

// Printers and serial lines have other names here (under /dev), never these.
std::string system_device_path(std::string_view) { return {}; }

// The share request is enforced by the marks taken after the open.
int open_file(const char* path, FileAccess access, FileCreation creation, const ShareRequest&) {
  SystemCalls& calls = system_calls();
  int descriptor;
  do {
    // The mode counts only when the file is created: with a umask of 022, 0666 becomes 0644.
    descriptor = calls.open(path, open_flags(access, creation), created_file_mode);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return -1;
  // A directory opens for reading, but it holds no records.
  struct stat status {};
  if (calls.descriptor_status(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    calls.close(descriptor);
    // Set after the close, which may itself change errno; callers rely on finding EISDIR here.
    errno = EISDIR;
    return -1;
  }
  return descriptor;
}

std::optional<FileIdentity> identity_of_path(const char* path) {
  struct stat status {};
  if (system_calls().file_status(path, &status) != 0) return std::nullopt;
  return identity_from(status);
}

std::optional<FileIdentity> identity_of_descriptor(int descriptor) {
  struct stat status {};
  if (system_calls().descriptor_status(descriptor, &status) != 0) return std::nullopt;
  return identity_from(status);
}

bool is_regular_file(int descriptor) {
  struct stat status {};
  return system_calls().descriptor_status(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

// Asks by path, without opening: opening a FIFO can block until its other end is opened.
bool names_fifo(const char* path) {
  struct stat status {};
  return system_calls().file_status(path, &status) == 0 && S_ISFIFO(status.st_mode);
}

// link_status looks at the link itself and file_status follows it. The order matters: errno is
// read only once file_status has failed, and ENOENT then means that the target is missing.
bool names_dangling_link(const char* path) {
  struct stat status {};
  SystemCalls& calls = system_calls();
  return calls.link_status(path, &status) == 0 && S_ISLNK(status.st_mode) &&
         calls.file_status(path, &status) != 0 && errno == ENOENT;
}

bool names_regular_file(const char* path) {
  struct stat status {};
  return system_calls().file_status(path, &status) == 0 && S_ISREG(status.st_mode);
}

bool is_null_device(const FileIdentity& identity) {
  // Looked up at the first call and kept for the life of the process; if that lookup fails, every
  // later answer is false.
  static const std::optional<FileIdentity> null_device = identity_of_path(null_device_name);
  return null_device && *null_device == identity;
}

int64_t file_size(int descriptor) {
  struct stat status {};
  if (system_calls().descriptor_status(descriptor, &status) != 0) return -1;
  return static_cast<int64_t>(status.st_size);
}

}  // namespace recio::platform
