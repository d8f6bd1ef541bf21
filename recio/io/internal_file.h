#pragma once
// An internal file: a character buffer in memory used as a file of record_count records of
// record_length characters each, one after another.
//
// Output fills each record and pads it with blanks to its length; a record longer than
// that is error 6521, a record past the last one is error 6520 ("internal file overflow").
// Input reads the records in order, each followed by a line end of its own; past the last
// record is the end of the file. No byte outside the buffer is ever read or written.

#include <cstdint>
#include <vector>

namespace recio {

constexpr int error_internal_file_overflow = 6520;
constexpr int error_internal_record_too_long = 6521;
constexpr int error_internal_file_invalid = 6522;

struct InternalFile {
  bool active = false;
  char* buffer = nullptr;  // output; input reads through it too, never writing
  int32_t record_length = 0;
  int32_t record_count = 0;
  int32_t next_record = 0;  // the record the next read or write takes
  // Input: the record being read and its line end, and the read position in it.
  std::vector<char> window;
  int32_t window_position = 0;
};

// Sets the file up for a statement; returns 0, or 6522 for a null buffer, a record length
// below 1 or a negative record count.
int32_t start_internal_file(InternalFile& file, char* buffer, int32_t record_length,
                            int32_t record_count);

// Output: writes one record. Returns 0, 6520 or 6521 (nothing is written then).
int32_t write_internal_record(InternalFile& file, const char* chars, int length);

// Input: makes the next record the window. False when no record is left.
bool load_internal_record(InternalFile& file);

}  // namespace recio
