#pragma once
// What the record targets of the units share: the console's and the files' records go through
// the unit's buffer, and a file is written from its block in write mode.

#include "recio/io/record_target.h"

namespace recio {

// Where record n of a direct-access unit begins: records of RECL bytes from byte 0.
inline int64_t start_of_record(const Unit& unit, int32_t record) {
  return int64_t{record - 1} * unit.record_length;
}

// The number of the direct-access record that begins at the position; a statement that
// names no record and would go on past the last record number is refused (6441).
int32_t record_number_from(IoStatement& s, int64_t start);

// A unit's records: its buffer is read where it lies, and blanks owed at the end of an output
// statement are owed on the unit's line to the next statement.
class UnitRecords : public RecordTarget {
 public:
  void admit(IoStatement& s) const override;
  // The unit refuses output it may not take, and the statement begins with the blanks owed.
  OutputBegun begin_output(IoStatement& s) const override;
  void end_output(IoStatement& s, int owed_blanks) const override;
  void take_back_output(IoStatement& s, const OutputBegun& begun) const override;
  CharsAtHand chars_at_hand(IoStatement& s) const override;
  void give_back(IoStatement& s, const char* taken_from, const char* next) const override;
  void return_characters(IoStatement& s, const char* chars, int n) const override;
  // A non-advancing statement leaves the unit within its record.
  void end_input(IoStatement& s) const override;

 protected:
  ~UnitRecords() = default;
  // refill and skip_rest_of_record as the unit's step makes them: the position given back to
  // the unit, the step, and the characters at hand after it.
  static CharsAtHand step_in_buffer(IoStatement& s, const char* next,
                                    void (*step)(Unit&, ErrorLabel));
};

// A file's records, text or not: written from its block in write mode, which output enters at
// the unit's position and input leaves. A sequential file ends at its last record: it is cut
// where writing begins, and ENDFILE cuts it; a direct file keeps every record and has no end
// of file to write.
class FileRecords : public UnitRecords {
 public:
  OutputBegun begin_output(IoStatement& s) const override;
  void take_back_output(IoStatement& s, const OutputBegun& begun) const override;
  RecordReading begin_input(IoStatement& s) const override;
  CharsAtHand refill(IoStatement& s, const char* taken_from, const char* next) const override;
  CharsAtHand skip_rest_of_record(IoStatement& s, const char* taken_from,
                                  const char* next) const override;
  // The block is written out; a record kept open is the sequential file's to end.
  void write_out(Unit& unit, bool end_open_record, ErrorLabel label) const override;
  // Only a sequential text file's records are stepped back over: any other refuses (6437).
  void backspace(Unit& unit) const override;
  // A sequential file is cut at its position; a direct file refuses (6438).
  void end_file(Unit& unit) const override;

 protected:
  // records_in_block: an output statement builds its records in the unit's block.
  // BACKSPACE on a sequential file, up to the step back: at its end of file the unit goes before
  // it (returns 0); otherwise what the unit owes its file is written out and the position to
  // step back from is returned (0 at the start of the file, where nothing moves). Raises 6434
  // when stepping back would need to read a file connected for writing only.
  int64_t position_to_step_back_from(Unit& unit) const;
  constexpr FileRecords(bool sequential, bool records_in_block)
      : sequential_(sequential), records_in_block_(records_in_block) {}
  ~FileRecords() = default;

 private:
  bool sequential_;
  bool records_in_block_;
};

}  // namespace recio
