/*
 * Treats a caller's buffer as fixed-length records, with all state in the InternalFile. Writes and
 * reads advance the same next_record, so start_internal_file must come first. A reader takes from
 * the characters at hand, adds the count to record_position, and refills once that passes
 * record_length.
 */
#include "recio/io/internal_file.h"

#include <cstring>

namespace recio {

int32_t start_internal_file(InternalFile& file, char* buffer, int32_t record_length,
                            int32_t record_count) {
  file.active = true;
  file.buffer = buffer;
  file.record_length = record_length;
  file.record_count = record_count;
  file.next_record = 0;
  file.record = nullptr;
  file.record_position = 0;
  if (buffer == nullptr || record_length < 1 || record_count < 0) {
    // With a count of 0, later writes overflow and loads fail before the rejected buffer is
    // touched.
    file.record_count = 0;
    return error_internal_file_invalid;
  }
  return 0;
}

int32_t write_internal_record(InternalFile& file, const char* chars, int length) {
  if (file.next_record >= file.record_count) return error_internal_file_overflow;
  if (length > file.record_length) return error_internal_record_too_long;
  // Widened before multiplying: record 50000 of length 50000 starts at 2500000000, beyond int32_t.
  char* record = file.buffer + int64_t{file.next_record} * file.record_length;
  if (length > 0) std::memcpy(record, chars, static_cast<size_t>(length));
  std::memset(record + length, ' ', static_cast<size_t>(file.record_length - length));
  ++file.next_record;
  return 0;
}

namespace {

// The line end of every record: the buffer holds none.
constexpr char record_line_end = '\n';

bool record_used_up(const InternalFile& file) {
  // With length 80, position 80 still owes the line end; only 81 is used up.
  return file.record == nullptr || file.record_position > file.record_length;
}

bool load_next_record(InternalFile& file) {
  if (file.next_record >= file.record_count) return false;
  file.record = file.buffer + int64_t{file.next_record} * file.record_length;
  file.record_position = 0;
  ++file.next_record;
  return true;
}

}  // namespace

InternalChars internal_chars_at_hand(const InternalFile& file) {
  if (record_used_up(file)) return {};
  if (file.record_position == file.record_length) return {&record_line_end, &record_line_end + 1};
  return {file.record + file.record_position, file.record + file.record_length};
}

bool refill_internal_chars(InternalFile& file) {
  return !record_used_up(file) || load_next_record(file);
}

bool skip_rest_of_internal_record(InternalFile& file) {
  if (record_used_up(file) && !load_next_record(file)) return false;
  // One past the line end, so the next refill loads a new record.
  file.record_position = file.record_length + 1;
  return true;
}

}  // namespace recio
