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
  file.window.clear();
  file.window_position = 0;
  if (buffer == nullptr || record_length < 1 || record_count < 0) {
    file.record_count = 0;
    return error_internal_file_invalid;
  }
  return 0;
}

int32_t write_internal_record(InternalFile& file, const char* chars, int length) {
  if (file.next_record >= file.record_count) return error_internal_file_overflow;
  if (length > file.record_length) return error_internal_record_too_long;
  char* record = file.buffer + int64_t{file.next_record} * file.record_length;
  if (length > 0) std::memcpy(record, chars, static_cast<size_t>(length));
  std::memset(record + length, ' ', static_cast<size_t>(file.record_length - length));
  ++file.next_record;
  return 0;
}

bool load_internal_record(InternalFile& file) {
  if (file.next_record >= file.record_count) return false;
  const char* record = file.buffer + int64_t{file.next_record} * file.record_length;
  file.window.assign(record, record + file.record_length);
  file.window.push_back('\n');
  file.window_position = 0;
  ++file.next_record;
  return true;
}

}  // namespace recio
