// The command line of recio-records: the file to list and the form its records have.
#pragma once

#include <cstdint>
#include <string>

namespace recio::records {

// The on-disk forms the tool can walk; each is one kind of unit's file.
enum class RecordsForm {
  unformatted,       // sequential unformatted: count, bytes, the same count (4 bytes little-endian)
  direct,            // direct unformatted or direct binary: records of exactly RECL bytes
  direct_formatted,  // direct formatted: RECL characters, then CR LF
  binary,            // sequential binary: a stream of bytes, no records
};

// The largest record length the command line accepts.
inline constexpr std::uint64_t max_record_length = 2147483647;

struct RecordsOptions {
  std::string file;
  RecordsForm form = RecordsForm::unformatted;
  std::uint64_t recl = 0;  // bytes (characters for direct_formatted); 0 for the forms without it
};

// What the command line asks for: the help text, a listing with its options, or neither
// (then `error` says why, in one line without the program's name).
struct ParsedCommandLine {
  bool help = false;
  bool version = false;  // --version: print "recio-records (recio) VERSION"
  RecordsOptions options;
  std::string error;
};

ParsedCommandLine parse_command_line(int argc, const char* const* argv);

extern const char usage_line[];
extern const char help_text[];

}  // namespace recio::records
