#include "recio/io/io_statement.h"

#include <algorithm>
#include <cstring>

#include "recio/edit/format_interpreter.h"
#include "recio/edit/list_input.h"
#include "recio/edit/list_output.h"
#include "recio/edit/repeat_values.h"
#include "recio/recio.h"
#include "recio/io/byte_copy.h"
#include "recio/io/carried_blanks.h"
#include "recio/io/connection.h"
#include "recio/io/keyword.h"
#include "recio/io/record_reading.h"
#include "recio/io/record_writing.h"
#include "recio/io/unit_table.h"

namespace recio {

// ---- The current output record ----

void OutputRecord::reserve(size_t size) {
  if (size > chars_.size()) chars_.resize(std::max(size, chars_.size() * 2));
}

bool OutputRecord::write(int pending_blanks, const char* text, int n) {
  if (pending_blanks < 0) pending_blanks = 0;
  const int64_t end = int64_t{position_} + pending_blanks + n;
  if (end > max_record_length) return false;
  reserve(static_cast<size_t>(end));
  char* at = chars_.data() + position_;
  if (pending_blanks > 0) std::memset(at, ' ', static_cast<size_t>(pending_blanks));
  copy_bytes(at + pending_blanks, text, n);
  position_ += pending_blanks + n;
  length_ = std::max(length_, position_);
  return true;
}

// ---- The statements in progress ----

namespace {

// An output statement begun while another one captures its items is nested inside it; the
// pool keeps each level's storage for reuse.
struct StatementStack {
  std::vector<std::unique_ptr<IoStatement>> pool;
  size_t depth = 0;
};

StatementStack& statements() {
  static StatementStack stack;
  return stack;
}

IoStatement& push_statement() {
  StatementStack& stack = statements();
  // A statement begun between the value calls of an input statement may work on its unit.
  if (stack.depth > 0) stack.pool[stack.depth - 1]->end_reading();
  if (stack.depth == stack.pool.size()) stack.pool.push_back(std::make_unique<IoStatement>());
  IoStatement& s = *stack.pool[stack.depth++];
  s.unit = nullptr;
  s.formatted = false;
  s.advance = true;
  s.size_target = nullptr;
  s.error_return = s.end_return = s.record_return = false;
  s.failed_code = 0;
  s.items.clear();
  s.text_pool.clear();
  s.started = false;
  s.record.clear();
  s.keep_open = false;
  s.control_character_due = false;
  s.pending_blanks = 0;
  return s;
}

void pop_statement() {
  StatementStack& stack = statements();
  if (stack.depth == 0) return;
  stack.pool[--stack.depth]->end_reading();
}

bool designator_valid(int32_t designator, int32_t own_star) {
  return designator == own_star || (designator >= -32767 && designator <= 32767);
}

// The code a statement gets back for a failure of its own call: -1 for end of file when it
// asked for end or error return, the number when it asked for error return. Otherwise the
// failure is reported and the program ends.
int32_t code_for_failure(const IoStatement& s, const IoFailure& failure) {
  // End of file comes back as -1, also when a later statement meets the unit still at its end.
  if ((failure.number == 6501 || failure.number == 6405) && (s.end_return || s.error_return)) return -1;
  if (s.error_return) return failure.number;
  report_io_failure(failure);
}

// Runs one call of the statement. The call decides what becomes of a failure of its work: a
// failure the statement asked to get back becomes the call's result, and every later call of
// the statement returns the same code.
template <typename Step>
int32_t run_step(Step step) {
  IoStatement* s = current_statement();
  if (s == nullptr) return 0;
  if (s->failed_code != 0) return s->failed_code;
  try {
    step(*s);
  } catch (const IoFailure& failure) {
    s->failed_code = code_for_failure(*s, failure);
  }
  return s->failed_code;
}

bool is_file_kind_for_records(UnitKind kind) {
  return kind == UnitKind::console || kind == UnitKind::internal ||
         kind == UnitKind::sequential_formatted || kind == UnitKind::direct_formatted;
}

Unit& console_unit_for(Direction direction) {
  return direction == Direction::output ? console_output_unit() : console_input_unit();
}

Unit& select_unit(IoStatement& s) {
  const int32_t d = s.designator;
  if (d == default_output_unit || d == default_input_unit) return console_unit_for(s.direction);
  if (UnitSlot* slot = find_unit_slot(d)) {
    if (slot->unit.console_alias) return console_unit_for(s.direction);
    return slot->unit;
  }
  // Unconnected numbers that stand for the console: 0 and 6 for output, 5 for input.
  if (d == 0 || d == 5 || d == 6) return console_unit_for(s.direction);
  return connect_implicitly(d, s.direction == Direction::input);
}

void begin_statement_on_unit(IoStatement& s) {
  Unit& unit = select_unit(s);
  s.unit = &unit;
  if (!is_file_kind_for_records(unit.kind)) s.fail(6200);
  // The end of file of the one console unit that both directions share on terminals is the
  // end of the typed input: output to the console goes on after it, as it does when the two
  // directions have units of their own.
  const bool console_output = s.direction == Direction::output && &unit == &console_output_unit();
  if (unit.at_end_of_file && !console_output) s.fail(6405);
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
  // The text pool has stopped growing: character items can point into it now.
  for (OutputItem& item : s.items) {
    if (item.kind == ItemKind::character) item.text = s.text_pool.data() + item.value.integer;
  }
  s.control_character_due = s.formatted && !unit.is_console() &&
                            unit.carriage_control == CarriageControl::first_character;
  // A list-directed layout sets its own opening blank over what was owed.
  s.pending_blanks = take_carried_blanks();
  if (s.formatted) {
    if (int32_t error = run_formatted_write(s.format, s.items.data(), s.items.size(), s); error != 0) {
      // What the statement placed before the error reaches its unit.
      if (s.record.length() > 0) s.end_record();
      s.fail(error);
    }
  } else {
    run_list_layout(s.items.data(), s.items.size(), s);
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
  const DescriptorStep step = next_data_descriptor(s.input_format, s.format, for_item, s);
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
      compile_format(format, format_length, st.format);
    }
  });
}

template <typename Fill>
int32_t capture_item(ItemKind kind, Fill fill) {
  return run_step([&](IoStatement& s) {
    OutputItem& item = s.items.emplace_back();
    item.kind = kind;
    fill(item);
  });
}

}  // namespace

int32_t run_unit_statement(ErrorLabel label, bool error_return, void (*work)(void* context), void* context) {
  IoStatement& s = push_statement();
  s.direction = Direction::output;
  s.label = label;
  s.error_return = error_return;
  int32_t code = run_step([&](IoStatement&) { work(context); });
  pop_statement();
  return code;
}

IoStatement* current_statement() {
  StatementStack& stack = statements();
  return stack.depth == 0 ? nullptr : stack.pool[stack.depth - 1].get();
}

bool end_of_run(bool) { return close_all_units(); }

std::string_view IoStatement::unit_name() const {
  return unit != nullptr ? std::string_view(unit->name) : std::string_view("CON");
}

void IoStatement::fail(int32_t number) {
  end_reading();
  raise_io_failure(number, label, unit_name());
}

void IoStatement::begin_reading() {
  char* buffer = unit->buffer.get();
  next_ = buffer + unit->buffer_position;
  end_ = buffer + unit->buffer_end;
  reading_ = true;
}

void IoStatement::give_back_position() {
  unit->buffer_position = static_cast<int>(next_ - unit->buffer.get());
  reading_ = false;
}

void IoStatement::refill() {
  end_reading();
  refill_buffer(*unit, ErrorLabel::read);
  begin_reading();
}

void IoStatement::skip_rest_of_record() {
  end_reading();
  recio::skip_rest_of_record(*unit, ErrorLabel::read);
  begin_reading();
}

namespace {

// The bytes a control character puts in front of a file record.
std::string_view file_control_sequence(char control) {
  switch (control) {
    case '0': return "\r\n";
    case '1': return "\f\r \r";
    default: return "";
  }
}

}  // namespace

void IoStatement::emit_chars(const char* text, int n) {
  if (control_character_due && (pending_blanks > 0 || n > 0)) {
    control_character_due = false;
    char control = ' ';
    if (pending_blanks > 0) {
      --pending_blanks;
    } else {
      control = text[0];
      ++text;
      --n;
    }
    std::string_view before = file_control_sequence(control);
    if (!record.write(0, before.data(), static_cast<int>(before.size()))) fail(6423);
  }
  if (!record.write(pending_blanks, text, n)) fail(6423);
  pending_blanks = 0;
}

void IoStatement::end_record() {
  if (direction == Direction::input) {
    // A slash or a reversion of an input format: the rest of the record is skipped.
    end_reading();
    recio::skip_rest_of_record(*unit, ErrorLabel::read);
    list_input.record_ended_in_value = true;
    record.clear();
    return;
  }
  write_record(false);
}

void IoStatement::write_record(bool keep_line_open) {
  Unit& u = *unit;
  if (u.is_console()) {
    write_console_record(u, record.data(), record.length(), keep_line_open, label);
  } else {
    write_file_record(u, record.data(), record.length(), keep_line_open, label);
  }
  record.clear();
}

// ---- The statement calls ----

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
  return capture_item(ItemKind::complex16, [&](OutputItem& item) {
    item.value.complex16[0] = real_part;
    item.value.complex16[1] = imaginary_part;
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
