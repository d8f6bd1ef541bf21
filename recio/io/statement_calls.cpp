// The calls a program makes for a data transfer statement: begin, one per item, end.
#include "recio/recio.h"

#include "recio/edit/format_interpreter.h"
#include "recio/edit/list_input.h"
#include "recio/edit/list_output.h"
#include "recio/edit/repeat_values.h"
#include "recio/io/carried_blanks.h"
#include "recio/io/carriage_control.h"
#include "recio/io/io_statement.h"
#include "recio/io/keyword.h"
#include "recio/io/record_reading.h"
#include "recio/io/record_writing.h"
#include "recio/io/statement_stack.h"
#include "recio/io/unit_selection.h"
#include "recio/io/unit_table.h"

namespace recio {
namespace {

bool designator_valid(int32_t designator, int32_t own_star) {
  return designator == own_star || (designator >= -32767 && designator <= 32767);
}

void start_input(IoStatement& s) {
  s.started = true;
  s.input_format = FormatState{};
  begin_statement_on_unit(s);
  Unit& unit = *s.unit;
  if (unit.is_console()) {
    if (unit.line_open && !unit.record_started) {
      // The prompt line ends before the user's line is read: on the console unit that both
      // directions share, on standard output; on a device unit, on the device itself.
      end_console_line(unit, ErrorLabel::read);
      unit.buffer_position = unit.buffer_end = 0;
      unit.line_read = false;
    }
    unit.record_started = false;
  } else if (unit.write_mode) {
    leave_write_mode(unit, ErrorLabel::read);
  }
  start_list_input(s.list_input);
}

void finish_output(IoStatement& s) {
  begin_statement_on_unit(s);
  Unit& unit = *s.unit;
  if (unit.is_sequential_file() && !unit.write_mode) enter_write_mode(unit);
  // The pools have stopped growing: items can point into them now.
  for (size_t i = 0; !(s.text_pool.empty() && s.wide_pool.empty()) && i < s.items.size(); ++i) {
    OutputItem& item = s.items[i];
    const size_t offset = static_cast<size_t>(item.value.integer);
    if (item.kind == ItemKind::character) item.value.text = s.text_pool.data() + offset;
    if (item.kind == ItemKind::complex16) item.value.complex16 = s.wide_pool.data() + offset;
  }
  s.control_character_due = takes_file_control_character(unit, s.formatted);
  // A list-directed layout sets its own opening blank over what was owed.
  s.pending_blanks = take_carried_blanks();
  if (s.formatted) {
    if (int32_t error = run_formatted_write(*s.format, s.items, s); error != 0) {
      // What the statement placed before the error reaches its unit.
      if (s.record.length() > 0) s.end_record();
      s.fail(error);
    }
  } else {
    run_list_layout(s.items, s);
  }
  // Only the statement's last record keeps its line open: the mark of the format, or a
  // non-advancing statement. Records ended before it by a slash or a reversion were ended
  // normally.
  s.keep_open = s.keep_open || !s.advance;
  carry_blanks(s.keep_open ? s.pending_blanks : 0);
  s.pending_blanks = 0;
  s.write_record(s.keep_open);
}

// Interprets an input statement's format up to the next data edit descriptor (for_item) or
// to its end; what it meets there (a literal, a fault, no descriptor for the item) fails the
// statement.
void interpret_input_format(IoStatement& s, bool for_item, int32_t error_without_descriptor) {
  if (!s.formatted) return;
  const DescriptorStep step = next_data_descriptor(s.input_format, *s.format, for_item, s);
  if (step == DescriptorStep::failed) s.fail(s.input_format.error);
  if (for_item && step == DescriptorStep::no_descriptor) s.fail(error_without_descriptor);
}

void finish_input(IoStatement& s) {
  if (!s.started) start_input(s);
  interpret_input_format(s, false, 0);
  s.end_reading();
  Unit& unit = *s.unit;
  if (s.advance && !s.list_input.record_ended_in_value) skip_rest_of_record(unit, ErrorLabel::read);
  if (unit.is_console()) unit.line_open = false;
}

int32_t begin_statement(Direction direction, int32_t designator, const char* format,
                        int32_t format_length, const char* advance, int32_t advance_length,
                        int32_t* size, bool error_return, bool end_return, bool record_return) {
  IoStatement& s = push_statement();
  s.direction = direction;
  s.label = direction == Direction::output ? ErrorLabel::write : ErrorLabel::read;
  s.designator = designator;
  s.error_return = error_return;
  s.end_return = end_return;
  s.record_return = record_return;
  return run_step([&](IoStatement& st) {
    const int32_t own_star = direction == Direction::output ? default_output_unit : default_input_unit;
    if (!designator_valid(designator, own_star)) raise_io_failure(6314, ErrorLabel::generic);
    if (advance != nullptr) {
      if (keyword_matches(advance, advance_length, "NO")) {
        st.advance = false;
      } else if (!keyword_matches(advance, advance_length, "YES")) {
        raise_io_failure(6999, ErrorLabel::generic);
      }
    }
    if (direction == Direction::input && size != nullptr) {
      if (st.advance) raise_io_failure(6800, ErrorLabel::generic);
      st.size_target = size;
      *size = 0;
    }
    if (format != nullptr) {
      st.formatted = true;
      st.format = compiled_format_of(format, format_length);
    }
  });
}

template <typename Fill>
int32_t capture_item(ItemKind kind, Fill fill) {
  return run_step([&](IoStatement& s) {
    OutputItem& item = s.items.append();
    item.kind = kind;
    fill(item);
  });
}

}  // namespace

bool end_of_run(bool) { return close_all_units(); }

int32_t begin_write(int32_t unit, const char* format, int32_t format_length, const char* advance,
                    int32_t advance_length, int32_t flags) {
  return begin_statement(Direction::output, unit, format, format_length, advance, advance_length,
                         nullptr, (flags & write_error_return) != 0, false, false);
}

int32_t begin_read(int32_t unit, const char* format, int32_t format_length, const char* advance,
                   int32_t advance_length, int32_t* size, int32_t flags) {
  return begin_statement(Direction::input, unit, format, format_length, advance, advance_length,
                         size, (flags & read_error_return) != 0, (flags & read_end_return) != 0,
                         (flags & read_record_return) != 0);
}

int32_t put_integer(int32_t value) {
  return capture_item(ItemKind::integer4, [&](OutputItem& item) { item.value.integer = value; });
}
int32_t put_integer1(int8_t value) {
  return capture_item(ItemKind::integer1, [&](OutputItem& item) { item.value.integer = value; });
}
int32_t put_integer2(int16_t value) {
  return capture_item(ItemKind::integer2, [&](OutputItem& item) { item.value.integer = value; });
}
int32_t put_logical(int32_t value) {
  return capture_item(ItemKind::logical4, [&](OutputItem& item) { item.value.integer = value; });
}
int32_t put_real(float value) {
  return capture_item(ItemKind::real4, [&](OutputItem& item) { item.value.real4 = value; });
}
int32_t put_double(double value) {
  return capture_item(ItemKind::real8, [&](OutputItem& item) { item.value.real8 = value; });
}
int32_t put_complex(float real_part, float imaginary_part) {
  return capture_item(ItemKind::complex8, [&](OutputItem& item) {
    item.value.complex8[0] = real_part;
    item.value.complex8[1] = imaginary_part;
  });
}
int32_t put_double_complex(double real_part, double imaginary_part) {
  IoStatement* s = current_statement();
  return capture_item(ItemKind::complex16, [&](OutputItem& item) {
    item.value.integer = static_cast<int32_t>(s->wide_pool.size());
    s->wide_pool.push_back(real_part);
    s->wide_pool.push_back(imaginary_part);
  });
}
int32_t put_text(const char* text, int32_t length) {
  if (length < 0 || text == nullptr) length = 0;
  IoStatement* s = current_statement();
  const int32_t offset = s != nullptr ? static_cast<int32_t>(s->text_pool.size()) : 0;
  return capture_item(ItemKind::character, [&](OutputItem& item) {
    s->text_pool.append(text, static_cast<size_t>(length));
    item.value.integer = offset;
    item.text_length = length;
  });
}

int32_t get_integer(int32_t* target) {
  return run_step([&](IoStatement& s) {
    if (!s.started) start_input(s);
    interpret_input_format(s, true, 6207);
    read_list_integer(s.input_source(), s.list_input, target);
  });
}

int32_t get_real(float* target) {
  return run_step([&](IoStatement& s) {
    if (!s.started) start_input(s);
    interpret_input_format(s, true, 6206);
    read_list_real(s.input_source(), s.list_input, target);
  });
}

int32_t set_repeat_values(const int32_t* values, int32_t count) {
  store_repeat_values(values, count);
  return 0;
}

int32_t end_statement() {
  IoStatement* s = current_statement();
  if (s == nullptr) return 0;
  int32_t code = run_step([&](IoStatement& st) {
    if (st.direction == Direction::output) {
      finish_output(st);
    } else {
      finish_input(st);
    }
  });
  pop_statement();
  return code;
}

}  // namespace recio
