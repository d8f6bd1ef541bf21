// A small program that takes a file through CLOSE, REWIND, BACKSPACE and ENDFILE. It reads a
// mode from the console: 1 takes a scratch file through every step and shows the bytes on
// disk after each; 2 ends a file connected for reading only, which is refused.

#include <fstream>
#include <iterator>
#include <string>

#include "recio/recio.h"

namespace {

using namespace recio;

constexpr int32_t unit = 10;

// One console line; the blank of 1X is the carriage control.
void show(const std::string& line) {
  begin_write(default_output_unit, "(1X,A)", -1, nullptr, 0, 0);
  put_text(line.data(), static_cast<int32_t>(line.size()));
  end_statement();
}

// The bytes of the file with CR and LF written as \r and \n, or "(none)" when it is gone.
std::string bytes_on_disk(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return "(none)";
  std::string shown;
  for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
    if (*it == '\r') {
      shown += "\\r";
    } else if (*it == '\n') {
      shown += "\\n";
    } else {
      shown += *it;
    }
  }
  return "'" + shown + "'";
}

void write_integer(int32_t value) {
  begin_write(unit, "(I3)", -1, nullptr, 0, 0);
  put_integer(value);
  end_statement();
}

// The value read, or the code of the statement (-1 at the end of the file).
int32_t read_integer() {
  int32_t value = 0;
  int32_t status = begin_read(unit, nullptr, 0, nullptr, 0, nullptr, read_end_return);
  if (status == 0) status = get_integer(&value);
  const int32_t end = end_statement();
  if (status == 0) status = end;
  return status == 0 ? value : status;
}

void scratch_steps() {
  const OpenText none;
  const OpenText scratch{"SCRATCH", 7};
  open_unit(unit, none, scratch, none, none, nullptr, none, none, none, none, none, nullptr, none,
            nullptr, none, none, none, 0);
  InquireResult answers;
  inquire_unit(unit, answers, 0);
  const std::string name = answers.name;

  write_integer(1);
  write_integer(2);
  write_integer(3);
  show("written: " + bytes_on_disk(name));
  rewind_unit(unit, 0);
  show("rewound: " + bytes_on_disk(name));
  const int32_t first = read_integer();
  const int32_t second = read_integer();
  const int32_t third = read_integer();
  show("read: " + std::to_string(first) + " " + std::to_string(second) + " " +
       std::to_string(third) + " " + bytes_on_disk(name));
  backspace_unit(unit, 0);
  show("read after backspace: " + std::to_string(read_integer()) + " " + bytes_on_disk(name));
  backspace_unit(unit, 0);
  backspace_unit(unit, 0);
  endfile_unit(unit, 0);
  show("ended after the first record: " + bytes_on_disk(name));
  show("read after endfile: " + std::to_string(read_integer()));
  backspace_unit(unit, 0);
  write_integer(4);
  rewind_unit(unit, 0);
  show("written after backspace: " + bytes_on_disk(name));
  close_unit(unit, none, 0);
  show("closed: " + bytes_on_disk(name));
  inquire_unit(unit, answers, 0);
  show(std::string("unit still opened: ") + (answers.opened ? "T" : "F"));
}

void end_of_a_file_read_only() {
  const OpenText none;
  const OpenText file{"data.txt", 8};
  const OpenText read_only{"READ", 4};
  open_unit(unit, file, none, none, none, nullptr, none, none, read_only, none, none, nullptr, none,
            nullptr, none, none, none, 0);
  endfile_unit(unit, 0);
}

}  // namespace

int program_main() {
  int32_t mode = 0;
  begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, 0);
  get_integer(&mode);
  end_statement();
  if (mode == 1) scratch_steps();
  if (mode == 2) end_of_a_file_read_only();
  return 0;
}
