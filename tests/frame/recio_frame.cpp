// A small program that drives the statement frame: it reads a mode from the console and
// then exercises one part of it (console records, input, errors, traps).

#include <cstring>

#include "recio/recio.h"

namespace {

using namespace recio;

void write_text(const char* text) {
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
  put_text(text, static_cast<int32_t>(std::strlen(text)));
  end_statement();
}

void write_formatted(const char* format) {
  begin_write(default_output_unit, format, -1, nullptr, 0, 0);
  end_statement();
}

int32_t read_integer() {
  int32_t value = 0;
  begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, 0);
  get_integer(&value);
  end_statement();
  return value;
}

float read_real() {
  float value = 0.0f;
  begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, 0);
  get_real(&value);
  end_statement();
  return value;
}

// Records whose first characters are each control character.
void control_characters() {
  write_formatted("('  42')");
  write_formatted("('0after an empty line')");
  write_formatted("('+over the same line')");
  write_formatted("('1new page')");
  write_formatted("('xany other character')");
}

// A prompt, an input statement of three reals and the sum.
void prompt_and_read() {
  write_text("unesi tri broja");
  float a = 9.0f, b = 9.0f, c = 9.0f;
  begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, 0);
  get_real(&a);
  get_real(&b);
  get_real(&c);
  end_statement();
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
  put_real(a);
  put_real(b);
  put_real(c);
  end_statement();
}

// A floating-point trap: one divided by the value read.
void divide_by_value() {
  volatile float divisor = read_real();
  volatile float quotient = 1.0f / divisor;
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
  put_real(quotient);
  end_statement();
}

void no_items() {
  write_text("before");
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
  end_statement();
  write_text("after");
}

void bad_advance() {
  write_text("before");
  begin_write(default_output_unit, nullptr, 0, "MAYBE", 5, 0);
  end_statement();
}

// A record kept open: the next record and the typed line continue it.
void non_advancing() {
  begin_write(default_output_unit, nullptr, 0, "NO", 2, 0);
  put_text("n = ", 4);
  end_statement();
  int32_t n = read_integer();
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
  put_integer(n);
  end_statement();
}

// A format fault met after the first item was placed: the item's field is kept.
void format_fault() {
  begin_write(default_output_unit, "(I3,K5)", -1, nullptr, 0, 0);
  put_integer(5);
  end_statement();
}

}  // namespace

int program_main() {
  switch (read_integer()) {
    case 1: control_characters(); break;
    case 2: prompt_and_read(); break;
    case 3: divide_by_value(); break;
    case 4: no_items(); break;
    case 5: bad_advance(); break;
    case 6: non_advancing(); break;
    case 7: read_integer(); break;  // a second read: end of file or a bad value
    case 8: format_fault(); break;
    default: write_text("unknown mode"); break;
  }
  return 0;
}
