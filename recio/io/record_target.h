#pragma once
// How a unit's records begin, end, are read and are positioned: one object per kind of unit.
//
// A statement picks the target of its unit once, when it comes to its unit (a statement on an
// internal file at its begin call), and every record operation of the statement afterwards
// goes through it: the statement calls and the editors never ask which kind of unit they are
// on, and nothing but a target writes a line end. A target holds no state: it works on the
// statement's unit, and on the statement's internal file. Its operations run once a
// statement, once a record or once a buffer read, never once a character: the characters of
// a record go into the room the statement opens, and come from the characters at hand.

#include <cstdint>

#include "recio/io/io_failure.h"
#include "recio/io/unit.h"

namespace recio {

struct IoStatement;

// What an output statement's records begin with on its unit, and where its output began, so
// that a failed write can take its records back.
struct OutputBegun {
  int64_t file_offset = 0;         // where the statement's first byte goes in the unit's file
  int owed_blanks = 0;             // blanks owed before its first character
  bool record_started = false;     // the statement before kept its line open
  bool control_character = false;  // the first character it writes is a control character
  bool records_in_block = false;   // its records are built in the unit's block
};

// How an input statement's records are read.
struct RecordReading {
  bool line_feeds_end_records = true;  // else the characters at hand are one record
  bool records_at_hand = false;        // each record is read where it lies, never copied
  bool records_in_block = false;       // a record whose line end is at hand may be read there
  bool blanks_are_zeros = false;       // blanks in numeric fields count as zeros
  bool pad = true;                     // a record is padded with blanks past its end
};

// The characters at hand of an input statement: from next up to (not including) end.
struct CharsAtHand {
  const char* next = nullptr;
  const char* end = nullptr;
};

class RecordTarget {
 public:
  // A statement comes to its unit: one the kind takes no records of is refused.
  virtual void admit(IoStatement& s) const = 0;

  // ---- Output
  // The unit is made ready to take the statement's records (or refuses them).
  virtual OutputBegun begin_output(IoStatement& s) const = 0;
  // An ended record of n characters goes to the unit with what the kind writes with a record.
  // keep_open: the statement's last record keeps its line open, where the kind has lines.
  virtual void write_record(IoStatement& s, const char* chars, int n, bool keep_open) const = 0;
  // The statement's records are written: it leaves owed_blanks owed to the next statement.
  virtual void end_output(IoStatement& s, int owed_blanks) const = 0;
  // A write failed: the statement's records are taken back to where its output began.
  virtual void take_back_output(IoStatement& s, const OutputBegun& begun) const = 0;

  // ---- Input
  // The unit is made ready to be read by the statement.
  virtual RecordReading begin_input(IoStatement& s) const = 0;
  // The characters at hand from where the statement stands, and the position given back when
  // the statement stops reading them, having taken those from taken_from up to next.
  virtual CharsAtHand chars_at_hand(IoStatement& s) const = 0;
  virtual void give_back(IoStatement& s, const char* taken_from, const char* next) const = 0;
  // The statement has taken the characters at hand from taken_from up to next: the position is
  // given back, and the characters at hand after the step are returned. refill fetches the
  // next characters when those at hand are used up; skip_rest_of_record takes the rest of the
  // current record, its line end included. Either fails the statement (at the end of the
  // input, for a failed read) with its position given back first.
  virtual CharsAtHand refill(IoStatement& s, const char* taken_from, const char* next) const = 0;
  virtual CharsAtHand skip_rest_of_record(IoStatement& s, const char* taken_from,
                                          const char* next) const = 0;
  // The n characters at chars, the last ones taken, are the next ones again.
  virtual void return_characters(IoStatement& s, const char* chars, int n) const = 0;
  // The statement's input has ended.
  virtual void end_input(IoStatement& s) const = 0;

  // ---- Outside a statement
  // Before the unit is closed or moved: what it owes its file or console is written out, and
  // with end_open_record a record kept open gets its line end.
  virtual void write_out(Unit& unit, bool end_open_record, ErrorLabel label) const = 0;
  // BACKSPACE and ENDFILE on a unit of the kind.
  virtual void backspace(Unit& unit) const = 0;
  virtual void end_file(Unit& unit) const = 0;

 protected:
  ~RecordTarget() = default;
};

// The target of each kind, one object each, defined in the file of its kind's records; only
// record_target_for names them.
extern const RecordTarget& console_records;
extern const RecordTarget& sequential_file_records;
extern const RecordTarget& direct_file_records;
extern const RecordTarget& internal_file_records;
extern const RecordTarget& sequential_unformatted_records;
extern const RecordTarget& sequential_binary_records;
extern const RecordTarget& direct_unformatted_records;  // direct unformatted and direct binary

// The record target of a unit of the kind: the one place that asks which kind a unit is.
inline const RecordTarget& record_target_for(UnitKind kind) {
  switch (kind) {
    case UnitKind::internal: return internal_file_records;
    case UnitKind::console: return console_records;
    case UnitKind::direct_formatted: return direct_file_records;
    case UnitKind::sequential_formatted: return sequential_file_records;
    case UnitKind::direct_binary: return direct_unformatted_records;
    case UnitKind::sequential_binary: return sequential_binary_records;
    case UnitKind::direct_unformatted: return direct_unformatted_records;
    case UnitKind::sequential_unformatted: return sequential_unformatted_records;
  }
  return sequential_file_records;
}
inline const RecordTarget& record_target_of(const Unit& unit) {
  return record_target_for(unit.kind);
}

}  // namespace recio
