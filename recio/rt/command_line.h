#pragma once
// The command-line arguments, kept for units that get no file name otherwise; each is used
// once, in order.

#include <optional>
#include <string>

namespace recio {

void keep_command_line(int argc, char** argv);
// The next argument not used yet, or nothing when they are all used.
std::optional<std::string> next_unused_argument();

}  // namespace recio
