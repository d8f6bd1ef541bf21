#pragma once
// The statements in progress, and the running of one call of the statement on top.

#include <cstdint>
#include <new>

#include "recio/io/io_failure.h"
#include "recio/io/io_statement.h"

namespace recio {

// The statement in progress (the one on top), or null between statements.
extern IoStatement* statement_on_top;
inline IoStatement* current_statement() { return statement_on_top; }

// Begins a statement on top of the one in progress, its fields as a new statement has them.
// The thread's first statement waits while another thread's statement is in progress.
IoStatement& push_statement();
// Ends the statement on top; the one below, if any, is in progress again. The end of the
// thread's last statement lets another thread's begin.
void pop_statement();

// The end of the run: waits while another thread's statement is in progress, then forgets
// the statements of this thread that a reported error left in progress, so that the units can
// be closed with no statement on them. The statements stay held by this thread while the
// holder lives.
struct StatementsHeldForEnd {
  StatementsHeldForEnd();
  ~StatementsHeldForEnd();
  StatementsHeldForEnd(const StatementsHeldForEnd&) = delete;
  StatementsHeldForEnd& operator=(const StatementsHeldForEnd&) = delete;
};

// Whether a READ or WRITE in progress beneath the one on top works on the unit number: it
// names the number, or it has selected the unit connected to it. A statement begun between
// the calls of another one must leave that one's unit alone. The number is what counts, as an
// output statement selects its unit only at its end: unit * is never a number's, and a number
// connected to the console is that number's, not the console's.
bool unit_in_use_beneath_top(int32_t number);

// The code a statement gets back for a failure of its own call: -1 for end of file when it
// asked for end or error return, the number when it asked for error return. Otherwise the
// failure is reported and the program ends.
int32_t code_for_failure(const IoStatement& s, const IoFailure& failure);

// Runs one call of the statement. The call decides what becomes of a failure of its work: a
// failure the statement asked to get back becomes the call's result, and every later call of
// the statement returns the same code.
template <typename Step>
int32_t run_step(Step step) {
  IoStatement* s = current_statement();
  // A call of a statement that was never begun has no statement to hand a failure to.
  if (s == nullptr) raise_run_time_error(6601, ErrorLabel::generic);
  if (s->failed_code != 0) return s->failed_code;
  try {
    step(*s);
  } catch (const IoFailure& failure) {
    s->failed_code = code_for_failure(*s, failure);
  } catch (const std::bad_alloc&) {
    // The storage for a copied item or a longer record is the call's own work too.
    s->failed_code = code_for_failure(*s, IoFailure{6772, ErrorLabel::generic, {}, {}});
  }
  return s->failed_code;
}

}  // namespace recio
