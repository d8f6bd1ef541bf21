#include "recio/platform/files.h"

#include <cerrno>
#include <ctime>
#include <string_view>

#include "recio/platform/common/process.h"
#include "recio/platform/system_calls.h"

// The file steps that every system's implementation shares: positions, reads at a position
// and scratch names, all made of the seam's own calls.
namespace recio::platform {
namespace {

// A small generator of name characters: names need to differ, not to be unpredictable,
// since the exclusive creation is what makes a name ours.
uint64_t next_name_seed() {
  static uint64_t state = process_number() * UINT64_C(0x9E3779B97F4A7C15) ^ static_cast<uint64_t>(std::time(nullptr));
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

int64_t seek_to_end(int descriptor) { return system_calls().seek(descriptor, 0, SEEK_END); }

int64_t seek_to_start(int descriptor) { return system_calls().seek(descriptor, 0, SEEK_SET); }

int64_t seek_to(int descriptor, int64_t position) { return system_calls().seek(descriptor, position, SEEK_SET); }

int64_t read_at(int descriptor, int64_t position, char* buffer, size_t size) {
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
  return static_cast<int64_t>(got);
}

int64_t read_in_place(int descriptor, int64_t position, char* buffer, size_t size) {
  SystemCalls& calls = system_calls();
  size_t got = 0;
  while (got < size) {
    const ssize_t n = calls.read_at_offset(descriptor, buffer + got, size - got, position + static_cast<int64_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(got);
}

// The name is made from the template in the working directory, so that a scratch file is
// found where the program runs; the exclusive creation makes it ours.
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
