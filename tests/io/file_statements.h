#pragma once
// Helpers of the tests that connect, write, read and move file units: OPEN with named
// specifiers, one-item statements with error return, and the unit of a number.

#include <cstdint>
#include <string>

#include "recio/io/unit_table.h"
#include "recio/recio.h"

namespace recio::testing {

// The specifiers of OPEN by name; error return unless flags says otherwise.
struct Specifiers {
  const char* file = nullptr;
  const char* status = nullptr;
  const char* access = nullptr;
  const char* form = nullptr;
  const int32_t* recl = nullptr;
  const char* blank = nullptr;
  const char* position = nullptr;
  const char* action = nullptr;
  const char* delim = nullptr;
  const char* pad = nullptr;
  const int32_t* blocksize = nullptr;
  const char* carriagecontrol = nullptr;
  const int32_t* iofocus = nullptr;
  const char* mode = nullptr;
  const char* share = nullptr;
  const char* title = nullptr;
  int32_t flags = 1;
};

inline OpenText text(const char* value) {
  return {value,
          value == nullptr ? 0 : static_cast<int32_t>(std::char_traits<char>::length(value))};
}

inline int32_t open_with(int32_t unit, const Specifiers& s) {
  return open_unit(unit, text(s.file), text(s.status), text(s.access), text(s.form), s.recl,
                   text(s.blank), text(s.position), text(s.action), text(s.delim), text(s.pad),
                   s.blocksize, text(s.carriagecontrol), s.iofocus, text(s.mode), text(s.share),
                   text(s.title), s.flags);
}

// The status of a statement whose item calls gave status: the first failure, else the end's.
inline int32_t finish_statement(int32_t status) {
  const int32_t end = end_statement();
  return status != 0 ? status : end;
}

// One formatted record of one text, "(A)"; the status of the statement.
inline int32_t write_line(int32_t unit, const std::string& line,
                          int32_t flags = write_error_return) {
  int32_t status = begin_write(unit, "(A)", -1, nullptr, 0, flags);
  if (status == 0) status = put_text(line.data(), static_cast<int32_t>(line.size()));
  const int32_t end = end_statement();
  return status != 0 ? status : end;
}

// One list-directed record of one text; the status of the statement.
inline int32_t write_text(int32_t unit, const std::string& value,
                          int32_t flags = write_error_return) {
  int32_t status = begin_write(unit, nullptr, 0, nullptr, 0, flags);
  if (status == 0) status = put_text(value.data(), static_cast<int32_t>(value.size()));
  const int32_t end = end_statement();
  return status != 0 ? status : end;
}

// One list-directed integer read with end and error return; the status of the statement.
inline int32_t read_integer(int32_t unit, int32_t& value) {
  int32_t status =
      begin_read(unit, nullptr, 0, nullptr, 0, nullptr, read_end_return | read_error_return);
  if (status == 0) status = get_integer(&value);
  const int32_t end = end_statement();
  return status != 0 ? status : end;
}

// One READ of the first w characters of the next record, (Aw) with end return: its status,
// and the characters in text.
inline int32_t read_first_characters(int32_t unit, int w, std::string& text) {
  const std::string format = "(A" + std::to_string(w) + ")";
  text.assign(static_cast<size_t>(w), '\0');
  int32_t status = begin_read(unit, format.c_str(), -1, nullptr, 0, nullptr, read_end_return);
  if (status == 0) status = get_text(text.data(), w);
  const int32_t end = end_statement();
  return status != 0 ? status : end;
}

inline const Unit* connected(int32_t number) {
  const UnitSlot* slot = find_unit_slot(number);
  return slot == nullptr ? nullptr : &slot->unit;
}

}  // namespace recio::testing
