// An internal file's records (see internal_file.h): written with no carriage control and no
// line end, padded with blanks to the record length; read where they lie, each with a line
// end of its own. Blanks owed on a unit's line are not an internal file's: its statements
// neither take nor leave them. No unit number reaches it, so nothing closes or moves it.

#include <algorithm>

#include "recio/io/io_statement.h"
#include "recio/rt/invariant.h"

namespace recio {
namespace {

class InternalFileRecords final : public RecordTarget {
 public:
  void admit(IoStatement& /*s*/) const override {}

  OutputBegun begin_output(IoStatement& /*s*/) const override { return {}; }

  void write_record(IoStatement& s, const char* chars, int n, bool /*keep_open*/) const override {
    if (int32_t error = write_internal_record(s.internal, chars, n)) s.fail(error);
  }

  void end_output(IoStatement& /*s*/, int /*owed_blanks*/) const override {}
  void take_back_output(IoStatement& /*s*/, const OutputBegun& /*begun*/) const override {}

  // An LF in a record does not start another record; the file is read as with BLANK='NULL'
  // and PAD='YES'.
  RecordReading begin_input(IoStatement& /*s*/) const override {
    RecordReading reading;
    reading.line_feeds_end_records = false;
    reading.records_at_hand = true;
    return reading;
  }

  CharsAtHand chars_at_hand(IoStatement& s) const override {
    const InternalChars at_hand = internal_chars_at_hand(s.internal);
    return {at_hand.next, at_hand.end};
  }

  void give_back(IoStatement& s, const char* taken_from, const char* next) const override {
    s.internal.record_position += next - taken_from;
    // The characters at hand were the record's rest or its line end: no more is taken.
    RECIO_ASSERT(s.internal.record_position <= int64_t{s.internal.record_length} + 1,
                 "an internal record is taken up to its line end at most");
  }

  // Past the last record is the end of the file; no end-of-file state stays behind.
  CharsAtHand refill(IoStatement& s, const char* taken_from, const char* next) const override {
    give_back(s, taken_from, next);
    if (!refill_internal_chars(s.internal)) s.fail(6501);
    return chars_at_hand(s);
  }
  CharsAtHand skip_rest_of_record(IoStatement& s, const char* taken_from,
                                  const char* next) const override {
    give_back(s, taken_from, next);
    if (!skip_rest_of_internal_record(s.internal)) s.fail(6501);
    return chars_at_hand(s);
  }

  // An internal file's statement always advances; its record is all at hand.
  void return_characters(IoStatement& s, const char* /*chars*/, int n) const override {
    s.internal.record_position =
        std::max<decltype(s.internal.record_position)>(s.internal.record_position - n, 0);
  }

  void end_input(IoStatement& /*s*/) const override {}

  void write_out(Unit& /*unit*/, bool /*end_open_record*/, ErrorLabel /*label*/) const override {}
  void backspace(Unit& /*unit*/) const override {}
  void end_file(Unit& /*unit*/) const override {}
};

constexpr InternalFileRecords internal_file{};

}  // namespace

constinit const RecordTarget& internal_file_records = internal_file;

}  // namespace recio
