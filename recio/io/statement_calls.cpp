// The calls a program makes for a data transfer statement: begin, one per item, end.
#include "recio/recio.h"

#include <algorithm>

#include "recio/edit/fast_routes/one_numeric_descriptor_fields.h"
#include "recio/edit/fast_routes/usual_list_real.h"
#include "recio/edit/format_interpreter.h"
#include "recio/edit/formatted_input.h"
#include "recio/edit/list_input.h"
#include "recio/edit/list_output.h"
#include "recio/edit/repeat_values.h"
#include "recio/io/io_statement.h"
#include "recio/io/keyword.h"
#include "recio/io/record_target.h"
#include "recio/io/statement_stack.h"
#include "recio/io/unformatted_transfer.h"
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
  s.counts_taken = !s.formatted && s.size_target != nullptr;
  s.characters_taken = 0;
  s.input_record.clear_transferred();
  begin_statement_on_unit(s);
  const RecordReading reading = s.target->begin_input(s);
  if (s.unformatted) return;
  start_list_input(s.list_input, reading.line_feeds_end_records);
  if (s.formatted) {
    s.input_format.blanks_are_zeros = reading.blanks_are_zeros;
    s.input_record.start(s.input_source(), reading.pad, reading.records_at_hand, s.advance, reading.records_in_block);
    if (s.advance) s.input_record.one_descriptor = one_numeric_descriptor(*s.format);
  }
}

// A formatted input statement fails: it leaves the record it was in, as an advancing one has.
[[noreturn, gnu::cold, gnu::noinline]] void fail_formatted_input(IoStatement& s, int error) {
  s.input_record.leave_record();
  s.fail(error);
}

// A captured text with characters, or a double complex item, keeps its offset into its pool
// until the pool stops growing; then it points at its characters or parts.
void point_into_pools(IoStatement& s, OutputItem& item) {
  if (item.kind == ItemKind::character && item.text_length > 0)
    item.value.text = s.text_pool.data() + static_cast<size_t>(item.value.integer);
  if (item.kind == ItemKind::complex16)
    item.value.complex16 = s.wide_pool.data() + static_cast<size_t>(item.value.integer);
}

// Edits the statement's items into records and writes them to its unit, beginning as its
// target has it (the blanks that an earlier statement left owed first).
void write_output_records(IoStatement& s, const OutputBegun& begun) {
  // The pools have stopped growing: items can point into them now. An empty text points at
  // no characters from its put call on, so with both pools empty every item is complete.
  for (size_t i = 0; !(s.text_pool.empty() && s.wide_pool.empty()) && i < s.items.size(); ++i)
    point_into_pools(s, s.items[i]);
  // A list-directed layout sets its own opening blank over what was owed.
  s.begin_records(begun);
  if (s.formatted) {
    if (int32_t error = run_formatted_write(*s.format, s.items, s); error != 0) {
      // What the statement placed before the error reaches its unit.
      if (s.record_length() > 0) s.end_record();
      s.fail(error);
    }
  } else {
    run_list_layout(s.items, s);
  }
  // Only the statement's last record keeps its line open: the mark of the format, or a
  // non-advancing statement. Records ended before it by a slash or a reversion were ended
  // normally.
  s.keep_open = s.keep_open || !s.advance;
  s.target->end_output(s, s.keep_open ? s.pending_blanks : 0);
  s.pending_blanks = 0;
  s.write_record(s.keep_open);
}

void finish_output(IoStatement& s) {
  begin_statement_on_unit(s);
  const OutputBegun begun = s.target->begin_output(s);
  try {
    if (s.unformatted) {
      // An unformatted record is no line: the blanks owed stay owed.
      write_unformatted_record(s);
      return s.target->end_output(s, begun.owed_blanks);
    }
    write_output_records(s, begun);
  } catch (const IoFailure& failure) {
    if (failure.failed_write) s.target->take_back_output(s, begun);
    throw;
  }
}

// Reads one item of an input statement: under its format, or as a list-directed value.
void read_item(IoStatement& s, const InputItem& item) {
  if (!s.started) start_input(s);
  if (s.unformatted) return read_unformatted_bytes(s, item.target, item.length);
  if (!s.formatted) {
    read_list_item(s.input_source(), s.list_input, item);
    return;
  }
  if (int error = read_formatted_item(s.input_format, *s.format, s.input_record, item)) fail_formatted_input(s, error);
  // A field past the end of a non-advancing statement's record: the item has its fields,
  // padded, and the statement ends.
  if (s.input_record.end_of_record_met()) s.input_record.meet_end_of_record();
}

// The step of an item call, refused in a statement of the other direction.
template <typename Step>
int32_t run_item(Direction direction, Step step) {
  return run_step([&](IoStatement& s) {
    if (s.direction != direction) raise_io_failure(direction == Direction::input ? 6604 : 6605, ErrorLabel::generic);
    step(s);
  });
}

// The step of an input item call: a value needs a place to be stored, so a null target is
// refused before anything is read.
template <typename Step>
int32_t run_input_item(bool has_place, Step step) {
  return run_item(Direction::input, [&](IoStatement& s) {
    if (!has_place) raise_io_failure(6606, ErrorLabel::generic);
    step(s);
  });
}

// An unformatted input statement under way whose record is held in its unit's block: only
// such a statement holds a record there, from its start on.
bool takes_held_bytes(IoStatement* s, void* target, int64_t n) {
  return s != nullptr && s->failed_code == 0 && target != nullptr && take_held_bytes(*s, target, n);
}

template <typename T>
int32_t get_value(ItemKind kind, T* target) {
  if (takes_held_bytes(current_statement(), target, sizeof(T))) return 0;
  return run_input_item(target != nullptr, [&](IoStatement& s) { read_item(s, InputItem{kind, target, sizeof(T)}); });
}

// An item of a statement under a format of one numeric descriptor, where the route reads it:
// the rest in the item call, or under the descriptor already reached.
template <typename Value>
int32_t get_one_descriptor_field(IoStatement& s, ItemKind kind, Value* target, int32_t (*item_call)(Value*)) {
  if (!s.started) {
    if (int32_t code = run_step([](IoStatement& st) { start_input(st); })) return code;
    if (s.input_record.one_descriptor == nullptr || !s.reading()) return item_call(target);
  }
  int error = 0;
  OneDescriptorStep step = read_one_descriptor_field(s.input_format, s.input_record, target, error);
  if (step == OneDescriptorStep::record_call) {
    if (int32_t code = run_step([](IoStatement& st) { st.input_record.end_record(); })) return code;
    step = read_one_descriptor_field(s.input_format, s.input_record, target, error, true);
  }
  switch (step) {
    case OneDescriptorStep::read: return 0;
    case OneDescriptorStep::item_call:
    case OneDescriptorStep::record_call: return item_call(target);
    case OneDescriptorStep::element_call:
      // A short record may fail the source.
      return run_step([&](IoStatement& st) {
        const InputItem item{kind, target, sizeof(Value)};
        if (int failed = read_current_element(st.input_format, st.input_record, item)) fail_formatted_input(st, failed);
      });
    case OneDescriptorStep::failed: break;
  }
  return run_step([&](IoStatement& st) { fail_formatted_input(st, error); });
}

// A formatted input statement that the route of one numeric descriptor may read: not yet
// started, or under way on such a format.
bool one_descriptor_route(const IoStatement* s, const void* target) {
  return s != nullptr && s->formatted && s->failed_code == 0 && s->direction == Direction::input && target != nullptr &&
         (!s->started || (s->input_record.one_descriptor != nullptr && s->reading()));
}

void finish_input(IoStatement& s) {
  if (!s.started) start_input(s);
  if (s.unformatted) {
    // The rest of the record is the target's to step over.
  } else if (s.formatted) {
    // Every record was taken whole when it was started; a non-advancing statement leaves the
    // rest of its last one.
    if (int error = finish_formatted_read(s.input_format, *s.format, s.input_record)) fail_formatted_input(s, error);
    if (!s.advance) {
      const InputRecord::Field rest = s.input_record.rest();
      s.return_characters(rest.chars, rest.length);
    }
  } else if (s.advance && !s.list_input.record_ended_in_value) {
    s.skip_rest_of_record();
  }
  s.end_reading();
  s.target->end_input(s);
}

// SIZE= of a statement that has started: the characters it took, also when it failed.
void store_size(const IoStatement& s) {
  if (s.size_target == nullptr || !s.started) return;
  const int64_t count = s.formatted ? s.input_record.transferred() : s.characters_taken;
  *s.size_target = static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX));
}

// Begins a statement on an internal file: a begin call with its own unit.
int32_t begin_internal(Direction direction, char* buffer, int32_t record_length, int32_t record_count,
                       const char* format, int32_t format_length, bool error_return, bool end_return) {
  IoStatement& s = push_statement();
  s.direction = direction;
  s.label = direction == Direction::output ? ErrorLabel::write : ErrorLabel::read;
  s.unit = &internal_file_unit();
  // An internal file's records are its own whatever state the unit table is in.
  s.target = &record_target_for(UnitKind::internal);
  s.error_return = error_return;
  s.end_return = end_return;
  s.locates_failure = error_return || end_return;
  return run_step([&](IoStatement& st) {
    if (int32_t error = start_internal_file(st.internal, buffer, record_length, record_count)) st.fail(error);
    if (format != nullptr) {
      st.formatted = true;
      hold_compiled_format(st.format, format, format_length);
    }
  });
}

// How a statement moves its data beyond its format: as bytes, and on a record it names.
struct Transfer {
  bool unformatted = false;
  int32_t record = 0;  // REC=, 0: none named
  bool names_record = false;
};

int32_t begin_statement(Direction direction, int32_t designator, const char* format,
                        int32_t format_length, const char* advance, int32_t advance_length,
                        int32_t* size, bool error_return, bool end_return, bool record_return,
                        Transfer transfer = {}) {
  IoStatement& s = push_statement();
  s.unformatted = transfer.unformatted;
  s.direction = direction;
  s.label = direction == Direction::output ? ErrorLabel::write : ErrorLabel::read;
  s.designator = designator;
  s.error_return = error_return;
  s.end_return = end_return;
  s.record_return = record_return;
  s.locates_failure = error_return || end_return || record_return;
  return run_step([&](IoStatement& st) {
    const int32_t own_star = direction == Direction::output ? default_output_unit : default_input_unit;
    if (!designator_valid(designator, own_star)) raise_io_failure(6314, ErrorLabel::generic);
    if (transfer.names_record) {
      if (transfer.record < 1) raise_io_failure(6441, ErrorLabel::generic);
      st.record_number = transfer.record;
    }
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
      hold_compiled_format(st.format, format, format_length);
    }
  });
}

// Out of line, so that the common call of capture_value_item pays for no step.
[[gnu::cold]] int32_t capture_in_step(const OutputItem& item) {
  return run_item(Direction::output, [&](IoStatement& s) {
    if (s.unformatted) return append_unformatted_item(s, item);
    s.items.append(item);
  });
}

// An item whose value is all in the item: captured at once in a statement begun for output
// with room in its chunk, the common call; every other call takes the step with its checks.
template <typename Fill>
int32_t capture_value_item(ItemKind kind, Fill fill) {
  IoStatement* s = current_statement();
  if (s != nullptr && s->failed_code == 0 && s->direction == Direction::output && !s->unformatted) {
    if (OutputItem* item = s->items.append_in_chunk()) {
      item->kind = kind;
      fill(*item);
      return 0;
    }
  }
  OutputItem item;
  item.kind = kind;
  fill(item);
  // An unformatted statement's item goes into its record at once.
  if (s != nullptr && s->failed_code == 0 && s->direction == Direction::output && s->unformatted &&
      append_value_in_room(*s, item))
    return 0;
  return capture_in_step(item);
}

// An item with a part in the statement's pools, which only a running step may fill.
template <typename Fill>
int32_t capture_pooled_item(ItemKind kind, Fill fill) {
  return run_item(Direction::output, [&](IoStatement& s) {
    if (s.unformatted) {
      // Its bytes go into the record at once; the pools are not kept.
      OutputItem item;
      item.kind = kind;
      fill(item);
      point_into_pools(s, item);
      append_unformatted_item(s, item);
      s.text_pool.clear();
      s.wide_pool.clear();
      return;
    }
    OutputItem& item = s.items.append();
    item.kind = kind;
    fill(item);
  });
}

}  // namespace

bool end_of_run(bool main_returned) {
  // Its items would be lost without a word.
  const bool statement_left = main_returned && current_statement() != nullptr;
  if (statement_left) write_run_time_error_report(6603, ErrorLabel::generic);
  const StatementsHeldForEnd held;
  const bool closed = close_all_units();
  return closed && !statement_left;
}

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

int32_t begin_write_record(int32_t unit, int32_t record, const char* format, int32_t format_length,
                           int32_t flags) {
  return begin_statement(Direction::output, unit, format, format_length, nullptr, 0, nullptr,
                         (flags & write_error_return) != 0, false, false, {false, record, true});
}

int32_t begin_read_record(int32_t unit, int32_t record, const char* format, int32_t format_length,
                          int32_t flags) {
  return begin_statement(Direction::input, unit, format, format_length, nullptr, 0, nullptr,
                         (flags & read_error_return) != 0, (flags & read_end_return) != 0,
                         (flags & read_record_return) != 0, {false, record, true});
}

int32_t begin_write_unformatted(int32_t unit, int32_t flags) {
  return begin_statement(Direction::output, unit, nullptr, 0, nullptr, 0, nullptr,
                         (flags & write_error_return) != 0, false, false, {true, 0, false});
}

int32_t begin_read_unformatted(int32_t unit, int32_t flags) {
  return begin_statement(Direction::input, unit, nullptr, 0, nullptr, 0, nullptr,
                         (flags & read_error_return) != 0, (flags & read_end_return) != 0,
                         (flags & read_record_return) != 0, {true, 0, false});
}

int32_t begin_write_unformatted_record(int32_t unit, int32_t record, int32_t flags) {
  return begin_statement(Direction::output, unit, nullptr, 0, nullptr, 0, nullptr,
                         (flags & write_error_return) != 0, false, false, {true, record, true});
}

int32_t begin_read_unformatted_record(int32_t unit, int32_t record, int32_t flags) {
  return begin_statement(Direction::input, unit, nullptr, 0, nullptr, 0, nullptr,
                         (flags & read_error_return) != 0, (flags & read_end_return) != 0,
                         (flags & read_record_return) != 0, {true, record, true});
}

// Bytes move only in an unformatted statement: a formatted one has no field for them.
int32_t put_bytes(const void* bytes, int64_t count) {
  return run_item(Direction::output, [&](IoStatement& s) {
    if (!s.unformatted) raise_io_failure(6447, ErrorLabel::generic);
    if (bytes == nullptr && count > 0) raise_io_failure(6448, ErrorLabel::generic);
    append_unformatted_bytes(s, bytes, count);
  });
}

int32_t get_bytes(void* bytes, int64_t count) {
  return run_input_item(bytes != nullptr || count <= 0, [&](IoStatement& s) {
    if (!s.unformatted) raise_io_failure(6447, ErrorLabel::generic);
    if (!s.started) start_input(s);
    read_unformatted_bytes(s, bytes, count);
  });
}

int32_t put_integer(int32_t value) {
  return capture_value_item(ItemKind::integer4, [&](OutputItem& item) { item.value.integer = value; });
}
int32_t put_integer1(int8_t value) {
  return capture_value_item(ItemKind::integer1, [&](OutputItem& item) { item.value.integer = value; });
}
int32_t put_integer2(int16_t value) {
  return capture_value_item(ItemKind::integer2, [&](OutputItem& item) { item.value.integer = value; });
}
int32_t put_logical(int32_t value) {
  return capture_value_item(ItemKind::logical4, [&](OutputItem& item) { item.value.integer = value; });
}
int32_t put_real(float value) {
  return capture_value_item(ItemKind::real4, [&](OutputItem& item) { item.value.real4 = value; });
}
int32_t put_double(double value) {
  return capture_value_item(ItemKind::real8, [&](OutputItem& item) { item.value.real8 = value; });
}
int32_t put_complex(float real_part, float imaginary_part) {
  return capture_value_item(ItemKind::complex8, [&](OutputItem& item) {
    item.value.complex8[0] = real_part;
    item.value.complex8[1] = imaginary_part;
  });
}
int32_t put_double_complex(double real_part, double imaginary_part) {
  IoStatement* s = current_statement();
  return capture_pooled_item(ItemKind::complex16, [&](OutputItem& item) {
    item.value.integer = static_cast<int32_t>(s->wide_pool.size());
    s->wide_pool.push_back(real_part);
    s->wide_pool.push_back(imaginary_part);
  });
}
int32_t put_text(const char* text, int32_t length) {
  if (length < 0 || text == nullptr) length = 0;
  IoStatement* s = current_statement();
  const int32_t offset = s != nullptr ? static_cast<int32_t>(s->text_pool.size()) : 0;
  return capture_pooled_item(ItemKind::character, [&](OutputItem& item) {
    item.text_length = length;
    if (length == 0) {
      item.value.text = "";
      return;
    }
    s->text_pool.append(text, static_cast<size_t>(length));
    item.value.integer = offset;
  });
}

int32_t begin_write_internal(char* buffer, int32_t record_length, int32_t record_count, const char* format,
                             int32_t format_length, int32_t flags) {
  return begin_internal(Direction::output, buffer, record_length, record_count, format, format_length,
                        (flags & write_error_return) != 0, false);
}

int32_t begin_read_internal(const char* buffer, int32_t record_length, int32_t record_count, const char* format,
                            int32_t format_length, int32_t flags) {
  // Input only reads through the pointer.
  return begin_internal(Direction::input, const_cast<char*>(buffer), record_length, record_count, format,
                        format_length, (flags & read_error_return) != 0, (flags & read_end_return) != 0);
}

namespace {
int32_t get_integer_item(int32_t* target) {
  return run_input_item(target != nullptr, [&](IoStatement& s) {
    if (s.formatted || s.unformatted) return read_item(s, InputItem{ItemKind::integer4, target, 4});
    if (!s.started) start_input(s);
    read_list_integer(s.input_source(), s.list_input, target);
  });
}
}  // namespace

int32_t get_integer(int32_t* target) {
  IoStatement* const s = current_statement();
  if (takes_held_bytes(s, target, 4)) return 0;
  if (one_descriptor_route(s, target)) return get_one_descriptor_field(*s, ItemKind::integer4, target, get_integer_item);
  return get_integer_item(target);
}

namespace {

// A real item in a step of its own: under a format, or list-directed by the reader of edit,
// without its first route when the item call has tried that already.
[[gnu::noinline]] int32_t read_real_item(float* target, bool first_route_tried) {
  return run_input_item(target != nullptr, [&](IoStatement& s) {
    if (s.formatted || s.unformatted) return read_item(s, InputItem{ItemKind::real4, target, 4});
    if (!s.started) start_input(s);
    if (first_route_tried) return read_list_real_past_40_readable(s.input_source(), s.list_input, target);
    read_list_real(s.input_source(), s.list_input, target);
  });
}

// The real item call's every case, for the route of one numeric descriptor.
int32_t read_real_item_in_full(float* target) { return read_real_item(target, false); }

}  // namespace

// The usual list-directed real of a statement whose unit's characters are being read takes the
// reader's first route here, inline, where it can fail no step: the common item call makes no
// call at all. Everything else is the step's.
int32_t get_real(float* target) {
  IoStatement* const s = current_statement();
  if (takes_held_bytes(s, target, 4)) return 0;
  if (one_descriptor_route(s, target)) return get_one_descriptor_field(*s, ItemKind::real4, target, read_real_item_in_full);
  const bool reading_list = s != nullptr && !s->formatted && !s->unformatted && s->failed_code == 0 &&
                            s->direction == Direction::input && target != nullptr && s->reading();
  if (reading_list && read_usual_list_real_40_readable(*s, s->list_input, target)) return 0;
  return read_real_item(target, reading_list);
}

int32_t get_integer1(int8_t* target) { return get_value(ItemKind::integer1, target); }
int32_t get_integer2(int16_t* target) { return get_value(ItemKind::integer2, target); }
namespace {
int32_t get_double_item(double* target) { return get_value(ItemKind::real8, target); }
}  // namespace
int32_t get_double(double* target) {
  IoStatement* const s = current_statement();
  if (one_descriptor_route(s, target)) return get_one_descriptor_field(*s, ItemKind::real8, target, get_double_item);
  return get_double_item(target);
}
int32_t get_logical(int8_t* target) { return get_value(ItemKind::logical1, target); }
int32_t get_logical(int16_t* target) { return get_value(ItemKind::logical2, target); }
int32_t get_logical(int32_t* target) { return get_value(ItemKind::logical4, target); }

int32_t get_text(char* target, int32_t length) {
  // A target of no length has no bytes to store into, so it needs no place.
  return run_input_item(target != nullptr || length <= 0, [&](IoStatement& s) {
    read_item(s, InputItem{ItemKind::character, target, target != nullptr ? std::max(length, 0) : 0});
  });
}

int32_t get_complex(float* parts) {
  return run_input_item(parts != nullptr, [&](IoStatement& s) { read_item(s, InputItem{ItemKind::complex8, parts, 8}); });
}

int32_t get_double_complex(double* parts) {
  return run_input_item(parts != nullptr, [&](IoStatement& s) { read_item(s, InputItem{ItemKind::complex16, parts, 16}); });
}

int32_t set_repeat_values(const int32_t* values, int32_t count) {
  store_repeat_values(values, count);
  return 0;
}

int32_t end_statement() {
  IoStatement* s = current_statement();
  if (s == nullptr) raise_run_time_error(6602, ErrorLabel::generic);
  int32_t code = run_step([&](IoStatement& st) {
    if (st.direction == Direction::output) {
      finish_output(st);
    } else {
      finish_input(st);
    }
  });
  store_size(*s);
  pop_statement();
  return code;
}

}  // namespace recio
