#pragma once
// Carriage control: what the first character of a record puts before the rest of it, on the
// console and on a file connected with first-character control.

#include <string_view>

#include "recio/io/unit.h"

namespace recio {

// What a console record writes before its own characters.
struct ConsolePrefix {
  std::string_view bytes;
  int control_length;  // characters of the record taken as its control character: 0 or 1
};

// A console record begins with its control character unless the unit has list control:
// blank a new line, "0" an empty line first, "1" a new page, "+" back to the start of the
// line; what it writes depends on whether the line before is still open. Under list control
// every record begins a line of its own and shows all its characters.
ConsolePrefix console_record_prefix(CarriageControl mode, bool line_open, char first);

// The first character of a formatted statement's record on a file unit with first-character
// control is its control character.
inline bool takes_file_control_character(const Unit& unit, bool formatted) {
  return formatted && unit.carriage_control == CarriageControl::first_character;
}

// The control character of such a file record is the first thing its statement writes: an
// owed blank, else the first character of the text. Takes it off them and returns it.
char take_file_control_character(int& pending_blanks, const char*& text, int& n);

// The bytes a file record's control character puts in front of it: "0" an empty line, "1" a
// new page, any other character nothing.
std::string_view file_control_sequence(char control);

}  // namespace recio
