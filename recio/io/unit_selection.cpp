#include "recio/io/unit_selection.h"

#include "recio/io/connect_unit.h"
#include "recio/io/connection.h"
#include "recio/io/unit_table.h"
#include "recio/recio.h"

namespace recio {
namespace {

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
  // Unconnected 0, 5 and 6 stand for the console, each in the statement's own direction, as
  // unit * does: 6 is the console output unit and 5 the console input unit, and where the two
  // directions have units of their own (redirected streams) a WRITE on 5 goes to standard
  // output and a READ on 6 or 0 reads standard input, never the other direction's stream,
  // which may be open only the other way: a record written to a redirected standard input
  // would be lost.
  if (d == 0 || d == 5 || d == 6) return console_unit_for(s.direction);
  return connect_implicitly(d, s.direction == Direction::input);
}

}  // namespace

void begin_statement_on_unit(IoStatement& s) {
  if (s.target != nullptr) return;  // an internal file's statement came to it at its begin call
  Unit& unit = select_unit(s);
  s.unit = &unit;
  if (unit.opens_at_first_statement) open_at_first_statement(unit, s.direction == Direction::input);
  s.target = &record_target_of(unit);
  s.target->admit(s);
  // A statement that names its record does not go on from where the unit stood.
  if (s.record_number > 0) unit.at_end_of_file = false;
  // The end of file of the one console unit that both directions share on terminals is the
  // end of the typed input: output to the console goes on after it, as it does when the two
  // directions have units of their own.
  if (unit.at_end_of_file && !(s.direction == Direction::output && &unit == &console_output_unit())) s.fail(6405);
}

}  // namespace recio
