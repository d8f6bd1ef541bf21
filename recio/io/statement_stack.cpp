#include "recio/io/statement_stack.h"

#include <memory>
#include <string>
#include <vector>

#include "recio/io/statement_lock.h"
#include "recio/recio.h"
#include "recio/io/unit_table.h"

namespace recio {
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

StatementLock statement_lock;

// A level more, out of line, so that beginning a statement on a level there is already
// saves no registers for it.
[[gnu::noinline]] void add_level(StatementStack& stack) { stack.pool.push_back(std::make_unique<IoStatement>()); }

// The top of the stack, kept beside it for the calls that look it up on every item.
void update_top(const StatementStack& stack) {
  statement_on_top = stack.depth == 0 ? nullptr : stack.pool[stack.depth - 1].get();
}

}  // namespace

IoStatement* statement_on_top = nullptr;

void StatementLock::wait_and_acquire() {
  while (state_.exchange(held_with_waiters, std::memory_order_acquire) != 0)
    state_.wait(held_with_waiters, std::memory_order_relaxed);
}

IoStatement& push_statement() {
  // The stack is the holder's: another thread's statement ends before this one begins.
  if (const std::thread::id me = std::this_thread::get_id(); !statement_lock.held_by(me)) statement_lock.acquire(me);
  StatementStack& stack = statements();
  // A statement begun between the value calls of an input statement may work on its unit.
  if (stack.depth > 0) {
    IoStatement& outer = *stack.pool[stack.depth - 1];
    if (outer.started && outer.formatted) outer.input_record.copy_record_in_block();
    outer.end_reading();
  }
  if (stack.depth == stack.pool.size()) add_level(stack);
  IoStatement& s = *stack.pool[stack.depth++];
  s.unit = nullptr;
  s.target = nullptr;
  s.formatted = false;
  s.unformatted = false;
  s.unformatted_bytes.clear();
  s.unformatted_held = nullptr;
  s.record_number = 0;
  // The format a statement held stays held (it is only read when the statement is
  // formatted), so that the same format in the next statement costs no count of holders.
  s.advance = true;
  s.size_target = nullptr;
  s.error_return = s.end_return = s.record_return = false;
  s.failed_code = 0;
  s.items.clear();
  s.text_pool.clear();
  s.wide_pool.clear();
  s.started = false;
  s.locates_failure = false;
  s.lines_passed = s.columns_passed = 0;
  s.internal.active = false;
  s.clear_record();
  s.keep_open = false;
  s.control_character_due = false;
  s.pending_blanks = 0;
  update_top(stack);
  return s;
}

void pop_statement() {
  StatementStack& stack = statements();
  if (stack.depth == 0) return;
  IoStatement& s = *stack.pool[--stack.depth];
  s.end_reading();
  // The items of a long statement go back at once, not when the next statement begins.
  if (s.items.size() > OutputItems::chunk_items) s.items.clear();
  s.unformatted_bytes.release_room_above(OutputItems::chunk_items * sizeof(OutputItem));
  update_top(stack);
  if (stack.depth == 0) statement_lock.release();
}

StatementsHeldForEnd::StatementsHeldForEnd() {
  if (const std::thread::id me = std::this_thread::get_id(); !statement_lock.held_by(me)) statement_lock.acquire(me);
  StatementStack& stack = statements();
  stack.depth = 0;
  update_top(stack);
}

StatementsHeldForEnd::~StatementsHeldForEnd() { statement_lock.release(); }

bool unit_in_use_beneath_top(int32_t number) {
  const StatementStack& stack = statements();
  const UnitSlot* slot = find_unit_slot(number);
  const Unit* connected = slot != nullptr ? &slot->unit : nullptr;
  for (size_t i = 0; i + 1 < stack.depth; ++i) {
    const IoStatement& s = *stack.pool[i];
    // Only a READ or WRITE on a unit has a designator; OPEN and the file statements name
    // their unit otherwise, and an internal file is no unit number's.
    const bool on_a_unit =
        (s.label == ErrorLabel::read || s.label == ErrorLabel::write) && !s.internal.active;
    if (!on_a_unit) continue;
    if (s.designator == number || (connected != nullptr && s.unit == connected)) return true;
  }
  return false;
}

namespace {

thread_local FailureLocation last_location;

// The code goes back to the program: where the statement stood is kept beside it.
int32_t locate_failure(const IoStatement& s, const IoFailure& failure, int32_t code) {
  FailureLocation& at = last_location;
  at.number = code;
  at.label = statement_label_name(s.label);
  try {
    at.unit_name = !failure.unit_name.empty() ? failure.unit_name : std::string(s.unit_name());
  } catch (const std::bad_alloc&) {
    // The code still goes back; only the name is not told.
    at.unit_name.clear();
  }
  at.record = at.column = 0;
  if (s.direction == Direction::input && s.started && !s.unformatted) {
    if (s.formatted) {
      at.record = s.input_record.records_started();
      at.column = s.input_record.field_start() + 1;
    } else {
      at.record = s.lines_passed + 1;
      at.column = s.columns_passed + 1;
    }
  }
  return code;
}

}  // namespace

int32_t code_for_failure(const IoStatement& s, const IoFailure& failure) {
  // End of file comes back as -1, also when a later statement meets the unit still at its end.
  if ((failure.number == 6501 || failure.number == 6405) && (s.end_return || s.error_return))
    return locate_failure(s, failure, -1);
  // The end of record of a non-advancing statement comes back as -2.
  if (failure.number == 6510 && (s.record_return || s.error_return)) return locate_failure(s, failure, -2);
  if (s.error_return) return locate_failure(s, failure, failure.number);
  report_io_failure(failure);
}

FailureLocation last_failure() { return last_location; }

int32_t run_unit_statement(ErrorLabel label, bool error_return, void (*work)(void* context), void* context) {
  IoStatement& s = push_statement();
  s.direction = Direction::output;
  s.label = label;
  s.error_return = error_return;
  int32_t code = run_step([&](IoStatement&) { work(context); });
  pop_statement();
  return code;
}

}  // namespace recio
