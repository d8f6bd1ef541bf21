#pragma once
// File names of units: as given, and asked for when none is given.

#include <cstdint>
#include <string>
#include <string_view>

namespace recio {

// A longer name is refused (6412), never cut: a cut name can be another file.
constexpr size_t max_file_name_length = 259;

// The name with leading and trailing blanks removed.
std::string trimmed_file_name(std::string_view text);

// A non-empty file name for the unit: the next command-line argument not used yet, else
// asked for at the console (see file_name.cpp for the end of the input).
std::string ask_file_name(int32_t number);

}  // namespace recio
