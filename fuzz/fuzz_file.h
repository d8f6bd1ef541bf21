#pragma once
// The file of a fuzz target that reads and writes a real file: it lives in a private
// directory made once per process and removed at its exit, and is rewritten for every input.
// The units are set up afresh before each input, the console silent; a report on standard
// error means that an error left a call that asked for error return, and stops the target.

#include <fcntl.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_console.h"
#include "recio/io/unit_table.h"
#include "recio/platform/system_calls.h"
#include "recio/recio.h"

namespace recio::fuzzing {

// BLOCKSIZE values the file targets choose from: 0 stands for absent; 1 rounds up to the
// smallest buffer, so records straddle its refills at many offsets.
constexpr std::array<int32_t, 4> file_block_sizes = {0, 1, 1025, 4096};

struct FuzzFile {
  std::string directory;
  std::string path;
};

inline FuzzFile& the_fuzz_file() {
  static FuzzFile file;
  return file;
}

inline void remove_fuzz_file() {
  ::unlink(the_fuzz_file().path.c_str());
  ::rmdir(the_fuzz_file().directory.c_str());
}

// The path of the file, its directory made on the first call: TMPDIR (or /tmp) / prefix-XXXXXX /
// leaf.
inline const std::string& fuzz_file_path(const char* directory_prefix, const char* leaf_name) {
  FuzzFile& file = the_fuzz_file();
  if (!file.path.empty()) return file.path;
  const char* base = std::getenv("TMPDIR");
  std::string name = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" +
                     directory_prefix + "-XXXXXX";
  if (::mkdtemp(name.data()) == nullptr) property_failed("no private directory for the file");
  file.directory = name;
  file.path = name + "/" + leaf_name;
  std::atexit(remove_fuzz_file);
  return file.path;
}

inline void write_fuzz_file(const std::string& path, const void* bytes, size_t size) {
  int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (descriptor < 0) property_failed("the file cannot be written");
  const char* next = static_cast<const char*>(bytes);
  while (size > 0) {
    ssize_t written = ::write(descriptor, next, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) property_failed("the file cannot be written");
    next += written;
    size -= static_cast<size_t>(written);
  }
  ::close(descriptor);
}

// The moves of a target whose data is a header, move bytes and the file: the header's last
// byte counts the move bytes (modulo max_moves, at most as many as follow); the bytes after
// them are written as the file.
struct Moves {
  const uint8_t* bytes;
  size_t count;
};
inline Moves write_file_after_moves(const std::string& path, const uint8_t* data, size_t size,
                                    size_t header_size, size_t max_moves) {
  size_t count = data[header_size - 1] % max_moves;
  if (count > size - header_size) count = size - header_size;
  const uint8_t* moves = data + header_size;
  write_fuzz_file(path, moves + count, size - header_size - count);
  return {moves, count};
}

// Connects the unit to the file of the name with error return (ACCESS, FORM and RECL as given,
// absent when empty or null; BLOCKSIZE absent for 0): failing on a file that exists is a fault.
inline void connect_fuzz_file(int32_t unit, const std::string& name, OpenText access, OpenText form,
                              const int32_t* recl, int32_t block_size) {
  const OpenText none;
  const int32_t* blocksize = block_size != 0 ? &block_size : nullptr;
  if (open_unit(unit, OpenText{name.data(), static_cast<int32_t>(name.size())}, none, access, form,
                recl, none, none, none, none, none, blocksize, none, nullptr, none, none, none,
                1) != 0)
    property_failed("open_unit failed on a file that exists");
}

inline ssize_t write_except_console(int descriptor, const void* bytes, size_t size) {
  if (descriptor == 2) report_written(bytes, size);
  if (descriptor == 1) return static_cast<ssize_t>(size);
  return ::write(descriptor, bytes, size);
}

inline int no_terminal(int) { return 0; }

// Closes what the previous input connected (so no descriptor is left behind) and sets the
// units up afresh, the console silent.
inline void reset_units_silently() {
  platform::restore_system_calls();
  platform::SystemCalls& calls = platform::system_calls();
  calls.write = write_except_console;
  calls.is_terminal = no_terminal;
  close_all_units();
  set_up_units();
}

}  // namespace recio::fuzzing
