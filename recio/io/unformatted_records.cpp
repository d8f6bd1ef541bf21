// The units whose records are not text: sequential unformatted (records between length
// markers), sequential binary (bytes without record marks), direct unformatted and direct
// binary (records at their number). A list-directed or formatted statement on them fails
// with 6200; their own transfers come in write_record and the reading operations of each.
// Closing and positioning them works as on any file.

#include "recio/io/io_statement.h"
#include "recio/io/unit_records.h"

namespace recio {
namespace {

class UnformattedRecords : public FileRecords {
 public:
  void admit(IoStatement& s) const override { s.fail(6200); }
  void write_record(IoStatement& s, const char* /*chars*/, int /*n*/,
                    bool /*keep_open*/) const override {
    s.fail(6200);
  }

 protected:
  explicit constexpr UnformattedRecords(bool sequential)
      : FileRecords(sequential, /*records_in_block=*/false) {}
  ~UnformattedRecords() = default;
};

class SequentialUnformattedRecords final : public UnformattedRecords {
 public:
  constexpr SequentialUnformattedRecords() : UnformattedRecords(/*sequential=*/true) {}
};

class SequentialBinaryRecords final : public UnformattedRecords {
 public:
  constexpr SequentialBinaryRecords() : UnformattedRecords(/*sequential=*/true) {}
};

class DirectUnformattedRecords final : public UnformattedRecords {
 public:
  constexpr DirectUnformattedRecords() : UnformattedRecords(/*sequential=*/false) {}
};

constexpr SequentialUnformattedRecords sequential_unformatted{};
constexpr SequentialBinaryRecords sequential_binary{};
constexpr DirectUnformattedRecords direct_unformatted{};

}  // namespace

constinit const RecordTarget& sequential_unformatted_records = sequential_unformatted;
constinit const RecordTarget& sequential_binary_records = sequential_binary;
constinit const RecordTarget& direct_unformatted_records = direct_unformatted;

}  // namespace recio
