/*
 * Translates between errno and recio's failure kinds through one table, searched in both
 * directions, and closes and cuts files through the replaceable system calls. The state shared
 * here is errno: a failed call leaves its code there, set_failure can plant one, and last_failure
 * reads it, so the cause must be asked for before another call overwrites it.
 */
#include "recio/platform/failure.h"

#include <cerrno>
#include <cstring>

#include "recio/platform/system_calls.h"

namespace recio::platform {
namespace {

struct Known {
  int error;
  Failure kind;
  const char* reason;  // null: the system's own words
};

// Several codes share a kind and a search by kind takes the first match, so order matters: refused
// maps back to EACCES, no_room to ENOSPC.
constexpr Known known_errors[] = {
    {0, Failure::done, ""},
    {EACCES, Failure::refused, nullptr}, {EPERM, Failure::refused, nullptr}, {ETXTBSY, Failure::refused, nullptr},
    {EROFS, Failure::read_only, nullptr},
    {EBADF, Failure::not_open_for_it, nullptr},
    {ENOSPC, Failure::no_room, "the disk is full"},
#ifdef EDQUOT  // systems without disk quotas have no code for them
    {EDQUOT, Failure::no_room, "the disk quota is used up"},
#endif
    {EFBIG, Failure::no_room, "the file has reached the size limit"},
    {ENOENT, Failure::no_such_file, nullptr},
    {ENOTDIR, Failure::not_a_directory, nullptr},
    {EEXIST, Failure::already_exists, nullptr},
    {EISDIR, Failure::a_directory, nullptr},
    {ENAMETOOLONG, Failure::name_too_long, nullptr},
    {EMFILE, Failure::too_many_files, nullptr}, {ENFILE, Failure::too_many_files, nullptr},
    {ESPIPE, Failure::no_position, nullptr},
    {EINVAL, Failure::not_applicable, nullptr},
};

}  // namespace

FailureCause last_failure() {
  // Copied first, because strerror and building the string may change errno.
  const int error = errno;
  for (const Known& known : known_errors)
    if (known.error == error) return {known.kind, known.reason != nullptr ? known.reason : std::strerror(error)};
  return {Failure::other, std::strerror(error)};
}

// The kind other has no row, so for it errno keeps its previous value.
void set_failure(Failure kind) {
  for (const Known& known : known_errors) {
    if (known.kind == kind) {
      errno = known.error;
      return;
    }
  }
}

std::string reason_of(Failure kind) {
  for (const Known& known : known_errors)
    if (known.kind == kind) return known.reason != nullptr ? known.reason : std::strerror(known.error);
  return {};
}

// An interrupted close is not repeated: the number may by then belong to another file.
bool close_file(int descriptor) { return system_calls().close(descriptor) == 0 || errno == EINTR; }

bool cut_file(int descriptor, int64_t length) {
  int cut;
  do {
    cut = system_calls().truncate(descriptor, length);
  } while (cut != 0 && errno == EINTR);
  return cut == 0;
}

}  // namespace recio::platform
