// A sequential text file's records: each is its characters and CR LF, built in the unit's
// block where it goes; the last record of a statement may keep its line open, and a record
// left open gets its line end before the file is closed or moved (not at the end of the
// program). BACKSPACE steps back over the line ends.

#include "recio/io/file_positioning.h"
#include "recio/io/io_statement.h"
#include "recio/io/record_writing.h"
#include "recio/io/unit_records.h"

namespace recio {
namespace {

class SequentialFileRecords final : public FileRecords {
 public:
  constexpr SequentialFileRecords() : FileRecords(/*sequential=*/true, /*records_in_block=*/true) {}

  void write_record(IoStatement& s, const char* chars, int n, bool keep_open) const override {
    write_file_record(*s.unit, chars, n, keep_open, s.label);
  }

  void write_out(Unit& unit, bool end_open_record, ErrorLabel label) const override {
    if (!unit.write_mode) return;
    if (end_open_record && unit.record_started) {
      unit.record_started = false;
      write_file_record(unit, "", 0, false, label);
    }
    flush_file_buffer(unit, label);
  }

  void backspace(Unit& unit) const override {
    const ErrorLabel label = ErrorLabel::backspace;
    const int64_t position = position_to_step_back_from(unit);
    if (position == 0) return;
    position_unit_at(unit, start_of_record_before(unit, position, label), label);
  }
};

constexpr SequentialFileRecords sequential_file{};

}  // namespace

constinit const RecordTarget& sequential_file_records = sequential_file;

}  // namespace recio
