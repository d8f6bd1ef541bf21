/*
 * Keeps a copy of the program's arguments and hands them out one at a time from a single list and
 * position, which keep_command_line starts afresh.
 */
#include "recio/rt/command_line.h"

#include <vector>

namespace recio {
namespace {

struct CommandLine {
  std::vector<std::string> arguments;
  size_t next = 0;
};

CommandLine& command_line() {
  static CommandLine line;
  return line;
}

}  // namespace

void keep_command_line(int argc, char** argv) {
  CommandLine& line = command_line();
  line.arguments.clear();
  line.next = 0;
  // Starts at 1 to leave out the program name.
  for (int i = 1; i < argc; ++i) line.arguments.emplace_back(argv[i]);
}

std::optional<std::string> next_unused_argument() {
  CommandLine& line = command_line();
  if (line.next >= line.arguments.size()) return std::nullopt;
  return line.arguments[line.next++];
}

}  // namespace recio
