#pragma once
// An internal file: a character buffer in memory used as a file of record_count records of
// record_length characters each, one after another.
//
// Output fills each record and pads it with blanks to its length; a record longer than
// that is error 6521, a record past the last one is error 6520 ("internal file overflow").
// Input reads the records in order, each followed by a line end of its own; past the last
// record is the end of the file. A record is read where it lies in the buffer, never copied,
// and its line end is a character apart. No byte outside the buffer is ever read or written.

#include <cstdint>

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
  // Input: the record being read (null before the first) and the characters taken of it and
  // its line end, 0 to record_length + 1.
  const char* record = nullptr;
  int64_t record_position = 0;
};

// Input: the characters at hand from the read position, up to (not including) end: the rest
// of the record where it lies, else its line end. Both null when the record is used up.
struct InternalChars {
  const char* next = nullptr;
  const char* end = nullptr;
};
InternalChars internal_chars_at_hand(const InternalFile& file);

// Sets the file up for a statement; returns 0, or 6522 for a null buffer, a record length
// below 1 or a negative record count.
int32_t start_internal_file(InternalFile& file, char* buffer, int32_t record_length,
                            int32_t record_count);

// Output: writes one record. Returns 0, 6520 or 6521 (nothing is written then).
int32_t write_internal_record(InternalFile& file, const char* chars, int length);

// Input: makes characters available when those at hand are used up: the record's line end
// after its characters, else the next record. False when no record is left.
bool refill_internal_chars(InternalFile& file);

// Input: skips the rest of the record, its line end included; when the record is used up,
// the next record whole. False when no record is left.
bool skip_rest_of_internal_record(InternalFile& file);

}  // namespace recio
