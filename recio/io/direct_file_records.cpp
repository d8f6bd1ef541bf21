// A direct-access text file's records: a record is its characters and CR LF, written where the
// unit stands, and read as a sequential file's records are. Reaching a record by its number
// and padding it to the record length are this target's to do, in write_record and
// begin_input. A record of a direct file never keeps its line open, and the file is never cut.

#include "recio/io/io_statement.h"
#include "recio/io/record_writing.h"
#include "recio/io/unit_records.h"

namespace recio {
namespace {

class DirectFileRecords final : public FileRecords {
 public:
  constexpr DirectFileRecords() : FileRecords(/*sequential=*/false, /*records_in_block=*/false) {}

  void write_record(IoStatement& s, const char* chars, int n, bool /*keep_open*/) const override {
    write_file_record(*s.unit, chars, n, false, s.label);
  }
};

constexpr DirectFileRecords direct_file{};

}  // namespace

constinit const RecordTarget& direct_file_records = direct_file;

}  // namespace recio
