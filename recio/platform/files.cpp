#include "recio/platform/files.h"

#include <array>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "recio/platform/system_calls.h"

namespace recio::platform {
namespace {

// Indexed by FileAccess, whose last access is readwrite.
constexpr std::array access_flags{O_RDONLY, O_WRONLY, O_RDWR};
static_assert(access_flags.size() == static_cast<size_t>(FileAccess::readwrite) + 1,
              "access_flags holds a flag per FileAccess");

int open_flags(FileAccess access, FileCreation creation) {
  int flags = access_flags[static_cast<size_t>(access)] | O_NOCTTY | O_CLOEXEC;
  if (creation == FileCreation::exclusive) flags |= O_CREAT | O_EXCL;
  return flags;
}

FileIdentity identity_from(const struct stat& status) {
  return {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

// A small generator of name characters: names need to differ, not to be unpredictable,
// since the exclusive creation is what makes a name ours.
uint64_t next_name_seed() {
  static uint64_t state = static_cast<uint64_t>(::getpid()) * UINT64_C(0x9E3779B97F4A7C15) ^
                          static_cast<uint64_t>(std::time(nullptr));
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

constexpr std::string_view name_characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string name_from_template(uint64_t seed) {
  std::string name = temporary_name_template;
  for (char& c : name) {
    if (c != 'X') continue;
    c = name_characters[seed % name_characters.size()];
    seed /= name_characters.size();
  }
  return name;
}

}  // namespace

int open_file(const char* path, FileAccess access, FileCreation creation) {
  SystemCalls& calls = system_calls();
  int descriptor;
  do {
    descriptor = calls.open(path, open_flags(access, creation), created_file_mode);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return -1;
  // A directory opens for reading, but it holds no records.
  struct stat status {};
  if (calls.descriptor_status(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    calls.close(descriptor);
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

bool names_fifo(const char* path) {
  struct stat status {};
  return system_calls().file_status(path, &status) == 0 && S_ISFIFO(status.st_mode);
}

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
  static const std::optional<FileIdentity> null_device = identity_of_path("/dev/null");
  return null_device && *null_device == identity;
}

int64_t seek_to_end(int descriptor) { return system_calls().seek(descriptor, 0, SEEK_END); }

int64_t seek_to_start(int descriptor) { return system_calls().seek(descriptor, 0, SEEK_SET); }

int64_t seek_to(int descriptor, int64_t position) {
  return system_calls().seek(descriptor, static_cast<off_t>(position), SEEK_SET);
}

ssize_t read_at(int descriptor, int64_t position, char* buffer, size_t size) {
  SystemCalls& calls = system_calls();
  if (seek_to(descriptor, position) != position) return -1;
  size_t got = 0;
  while (got < size) {
    const ssize_t n = calls.read(descriptor, buffer + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

ssize_t read_in_place(int descriptor, int64_t position, char* buffer, size_t size) {
  SystemCalls& calls = system_calls();
  size_t got = 0;
  while (got < size) {
    const ssize_t n = calls.read_at_offset(descriptor, buffer + got, size - got, static_cast<off_t>(position) + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

int64_t file_size(int descriptor) {
  struct stat status {};
  if (system_calls().descriptor_status(descriptor, &status) != 0) return -1;
  return static_cast<int64_t>(status.st_size);
}

int create_temporary_file(std::string& name, FileAccess access) {
  for (int attempt = 0; attempt < temporary_name_attempts; ++attempt) {
    std::string candidate = name_from_template(next_name_seed());
    int descriptor = open_file(candidate.c_str(), access, FileCreation::exclusive);
    if (descriptor >= 0) {
      name = std::move(candidate);
      return descriptor;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace recio::platform
