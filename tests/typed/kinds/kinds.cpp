// Every item kind, container and option of the typed statements, on the console: the C++
// type of each item decides how it is edited.

#include <array>
#include <complex>
#include <span>
#include <string>
#include <vector>

#include "recio/statements.h"

namespace {

using namespace recio;

// Runs small groups of statements against the real console and files, one function per topic, with
// program_main calling them in a fixed order. The reading functions share one console input, so
// that order decides which input each receives, and moving a call means rearranging the input too.
// Unit 30 is used by two functions in turn, the first closing it before the second opens it.
void write_numbers() {
  Write(default_unit) << 0.1f << 0.1;
  Write(default_unit) << int32_t{-7} << int16_t{300} << int8_t{-5};
  Write(default_unit) << std::complex<float>(1.0f, -2.5f) << std::complex<double>(0.5, 2.0)
                      << Logical(true) << Logical{};
}

void write_texts() {
  const char buffer[8] = "fg";
  const char* none = nullptr;
  Write(default_unit) << "values" << std::string_view("ab") << std::string("cd") << 'e' << buffer
                      << none << int32_t{5};
}

void write_arrays() {
  // The values are numbered by rows but written by columns, so this matrix comes out as 1 3 2 4.
  Matrix<int32_t, 2, 2> m;
  m(1, 1) = 1;
  m(1, 2) = 2;
  m(2, 1) = 3;
  m(2, 2) = 4;
  const std::vector<int16_t> v{5, 6};
  const int32_t c[2] = {7, 8};
  Array<int32_t, 1> a;
  a(1) = 9;
  Write(default_unit) << m << v << c << std::span(a.elements);
}

void write_without_advancing() {
  // Without advancing, the record stays open and the 1 from the next statement continues the line
  // after ab.
  Write(default_unit, "(A)", {.advance = Advance::no}) << "ab";
  Write(default_unit) << int32_t{1};
}

void read_and_write_array() {
  Array<float, 2> values;
  Read(default_unit) >> values;
  Write(default_unit) << values;
}

void read_every_kind() {
  double d = 0;
  int16_t i16 = 0;
  int8_t i8 = 0;
  char text[5] = {};
  Logical truth;
  std::complex<float> c;
  Read(default_unit) >> d >> i16 >> i8 >> text >> truth >> c;
  Write(default_unit) << d << i16 << i8 << text << truth << c;
}

void use_internal_file() {
  char line[20];
  // I5 and F10.3 fill 15 of the 20 characters; reading the first five back with I5 gives 42.
  Write(internal_file(line), "(I5,F10.3)") << 42 << 1.5f;
  int32_t n = 0;
  Read(internal_text(line), "(I5)") >> n;  // no NUL: all 20 characters
  Write(default_unit) << line << n;
}

void use_file_control() {
  open(30, {.file = "t.dat", .status = "REPLACE"});
  Write(30) << 1;
  // Goes back to the first record, since after the write the unit stands behind it.
  rewind(30);
  int32_t k = 0;
  Read(30) >> k;
  // Asked while the file is still open, because the close below deletes it.
  const Inquiry asked = inquire("t.dat");
  recio::close(30, {.status = "DELETE"});
  Write(default_unit) << k << Logical(asked.answers.opened) << asked.answers.number;
}

void show_returned_errors() {
  const Status opened = open(30, {.file = "missing.dat", .status = "OLD", .error_return = true});
  const Status written = (Write(99999, {.error_return = true}) << int32_t{1}).end();
  Write(default_unit) << opened.number << opened.message() << written.number;
}

void read_without_advancing() {
  char first[2];
  char rest[5];
  int32_t taken = -1;
  int32_t left = -1;
  // Leaves the rest of the line for the next read. With abcd as input, that read wants five
  // characters, finds two, and returns end of record.
  Read(default_unit, "(A2)", {.advance = Advance::no, .size = &taken}) >> first;
  const Status ended =
      (Read(default_unit, "(A5)", {.advance = Advance::no, .size = &left, .record_return = true}) >> rest).end();
  Write(default_unit) << first << rest << taken << left << Logical(ended == Status::end_of_record)
                      << ended.message();
}

void show_end_of_file() {
  int32_t n = 0;
  Read(default_unit) >> n;
  const Status end = (Read(default_unit, {.end_return = true}) >> n).end();
  Write(default_unit) << n << Logical(end == Status::end_of_file) << end.message();
}

}  // namespace

int program_main() {
  write_numbers();
  write_texts();
  write_arrays();
  write_without_advancing();
  read_and_write_array();
  read_every_kind();
  use_internal_file();
  use_file_control();
  show_returned_errors();
  read_without_advancing();
  // Stays last, as it reads the input to its end.
  show_end_of_file();
  return 0;
}
