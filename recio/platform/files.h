#pragma once
// Files by name: opening with an access and a creation rule, the identity that tells one file
// reached under two names, the end position, and names made from a template.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "recio/platform/share_locks.h"

namespace recio::platform {

// readwrite stays the last: a table indexed by the access is sized by it.
enum class FileAccess : uint8_t { read, write, readwrite };

enum class FileCreation : uint8_t {
  existing,   // the file must exist
  exclusive,  // the file must not exist; it is created
};

// The device and index of a file: two names with the same identity are one file.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
};

// Mode of a created file before the process's umask: read and write for everyone.
constexpr unsigned created_file_mode = 0666;

// The name under which the system's null device opens.
extern const char* const null_device_name;

// The name under which a printer or serial line of the system opens (PRN, AUX, COM1-COM4,
// LPT1-LPT4, as the device is called), or empty when the system has no such device.
std::string system_device_path(std::string_view device_name);

// Opens the path exactly as given (no expansion of any kind), byte-exact. Returns the
// descriptor, or -1 with errno set; a directory is refused with EISDIR. Where the system has
// share modes of its own the connection's share request goes with the open, and a file that
// another connection denies is refused with EACCES; elsewhere take_share_marks enforces it.
int open_file(const char* path, FileAccess access, FileCreation creation, const ShareRequest& share = {});

std::optional<FileIdentity> identity_of_path(const char* path);
std::optional<FileIdentity> identity_of_descriptor(int descriptor);
// Whether the descriptor is an ordinary file (not a device, pipe or socket).
bool is_regular_file(int descriptor);
// Whether the path names an ordinary file (following a symbolic link).
bool names_regular_file(const char* path);
// Whether the path names a FIFO (after following links).
bool names_fifo(const char* path);
// Whether the path is a symbolic link to nothing.
bool names_dangling_link(const char* path);
// The null device may be shared by any number of connections.
bool is_null_device(const FileIdentity& identity);

// Moves the descriptor to the end of the file; returns the position, or -1.
int64_t seek_to_end(int descriptor);
int64_t seek_to_start(int descriptor);
// Moves the descriptor to the position; returns it, or -1.
int64_t seek_to(int descriptor, int64_t position);
// Reads size bytes from the position on (an interrupted call is retried, a short read goes
// on). Returns the count, less than size only at the end of the file, or -1 for a failed
// read; the descriptor is left after the bytes read.
int64_t read_at(int descriptor, int64_t position, char* buffer, size_t size);
// read_at without moving the descriptor: its position stays where it was. Fails with ESPIPE
// on a stream that has no positions (a pipe).
int64_t read_in_place(int descriptor, int64_t position, char* buffer, size_t size);
// The size of the open file, or -1.
int64_t file_size(int descriptor);

// Template of temporary names: the six X are replaced.
constexpr const char* temporary_name_template = "ZZXXXXXX";
constexpr int temporary_name_attempts = 100;

// Creates a file under a new name made from the template, exclusively, so that no existing
// file is taken over. Returns the descriptor and sets name, or -1 with errno set (EEXIST
// when no free name was found).
int create_temporary_file(std::string& name, FileAccess access);

}  // namespace recio::platform
