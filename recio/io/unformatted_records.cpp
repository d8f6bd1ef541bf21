// The units whose records are not text: sequential unformatted (each record between two
// 4-byte little-endian counts of its bytes), sequential binary (bytes without record marks),
// direct unformatted and direct binary (records of exactly RECL bytes at their number, a
// shorter one padded with zero bytes). A list-directed or formatted statement on them fails
// with 6200.
//
// Input reads the file where the record lies: a sequential unformatted record that fits the
// block is read into it whole with its trailing count in one read, any other record item by
// item from its place in the file. A count read from the file is trusted only after it has
// been checked against the file's size: nothing is allocated from it. The unit stands after the record from the start of the statement,
// so a statement that fails leaves the record behind it.

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "recio/io/file_positioning.h"
#include "recio/io/io_statement.h"
#include "recio/io/record_writing.h"
#include "recio/io/unformatted_transfer.h"
#include "recio/io/unit_records.h"
#include "recio/platform/failure.h"
#include "recio/platform/files.h"
#include "recio/recio.h"

namespace recio {
namespace {

constexpr int marker_bytes = 4;

std::array<char, marker_bytes> marker_of(uint32_t count) {
  return {static_cast<char>(count & 0xFF), static_cast<char>((count >> 8) & 0xFF),
          static_cast<char>((count >> 16) & 0xFF), static_cast<char>((count >> 24) & 0xFF)};
}

uint32_t count_of(const unsigned char* marker) {
  return uint32_t{marker[0]} | uint32_t{marker[1]} << 8 | uint32_t{marker[2]} << 16 |
         uint32_t{marker[3]} << 24;
}

[[noreturn]] void fail_read(const IoStatement& s, const std::string& reason) {
  raise_io_failure(6500, s.label, s.unit->name, "read failed: " + reason);
}

int64_t size_of_file(const IoStatement& s) {
  const int64_t size = platform::file_size(s.unit->descriptor);
  if (size < 0) fail_read(s, platform::last_failure().reason);
  return size;
}

// The unit meets the end of its file: it stands there, and the statement ends with 6501.
[[noreturn]] void meet_end_of_file(IoStatement& s, int64_t end) {
  Unit& unit = *s.unit;
  unit.file_position = end;
  unit.at_end_of_file = true;
  s.fail(6501);
}

// The unit is to be read from its position on: what it owes its file is written out, and the
// block, which input does not use, is emptied. Returns the position.
int64_t begin_reading_file(Unit& unit) {
  leave_write_mode(unit, ErrorLabel::read);
  const int64_t position = current_file_position(unit);
  unit.file_position = position;
  unit.buffer_position = unit.buffer_end = unit.buffer_file_bytes = 0;
  unit.within_input_record = false;
  return position;
}

// A length marker's fault: the error's message, and where the markers lie.
[[noreturn]] void fail_marker(ErrorLabel label, const Unit& unit, int32_t number, const std::string& detail) {
  raise_io_failure(number, label, unit.name, std::string(error_message(number)) + ": " + detail);
}
[[noreturn]] void fail_marker(const IoStatement& s, int32_t number, const std::string& detail) {
  fail_marker(s.label, *s.unit, number, detail);
}

// A 4-byte count at the position, known to lie within the file.
uint32_t read_marker(const IoStatement& s, int64_t position) {
  unsigned char marker[marker_bytes];
  const ssize_t got = platform::read_at(s.unit->descriptor, position, reinterpret_cast<char*>(marker), marker_bytes);
  if (got < 0) fail_read(s, platform::last_failure().reason);
  if (got != marker_bytes) fail_marker(s, 6525, "the file ends within the length marker at byte " + std::to_string(position));
  return count_of(marker);
}

// The unit of a direct-access statement moves to the statement's record, or to the one after
// the last read or written: the record's number.
int32_t record_of_statement(IoStatement& s) {
  if (s.record_number > 0) return s.record_number;
  return record_number_from(s, int64_t{s.unit->record_number} * s.unit->record_length);
}

// A record of count bytes (more than none) that fits the unit's block with its trailing count
// is read into the block whole with one read from at, its items then taken from there; false
// (the block left empty) for a larger record or a read that brings less. The block holds the
// record's bytes from 0 to buffer_end; no byte of it counts as read from the file.
bool hold_record(const IoStatement& s, int64_t at, uint32_t count) {
  Unit& unit = *s.unit;
  if (count == 0 || unit.buffer == nullptr || int64_t{count} + marker_bytes > int64_t{unit.buffer_size}) return false;
  const auto want = static_cast<size_t>(count) + marker_bytes;
  const ssize_t got = platform::read_at(unit.descriptor, at, unit.buffer.get(), want);
  if (got < 0) fail_read(s, platform::last_failure().reason);
  if (static_cast<size_t>(got) != want) return false;
  unit.buffer_position = 0;
  unit.buffer_end = static_cast<int>(count);
  return true;
}

// The trailing count of a record held in the block.
uint32_t held_twin(const Unit& unit, uint32_t count) {
  return count_of(reinterpret_cast<const unsigned char*>(unit.buffer.get()) + count);
}

class UnformattedRecords : public FileRecords {
 public:
  void admit(IoStatement& s) const override {
    if (!s.unformatted) s.fail(6200);
    if (s.record_number > 0 && sequential_) s.fail(6445);
  }

 protected:
  explicit constexpr UnformattedRecords(bool sequential)
      : FileRecords(sequential, /*records_in_block=*/false), sequential_(sequential) {}
  ~UnformattedRecords() = default;

 private:
  bool sequential_;
};

class SequentialUnformattedRecords final : public UnformattedRecords {
 public:
  constexpr SequentialUnformattedRecords() : UnformattedRecords(/*sequential=*/true) {}

  void write_record(IoStatement& s, const char* bytes, int n, bool /*keep_open*/) const override {
    const auto marker = marker_of(static_cast<uint32_t>(n));
    write_file_bytes(*s.unit, marker.data(), marker_bytes, s.label);
    write_file_bytes(*s.unit, bytes, n, s.label);
    write_file_bytes(*s.unit, marker.data(), marker_bytes, s.label);
  }

  // The record's leading count is checked against the file's size and against its twin
  // after the record before any of it is read.
  RecordReading begin_input(IoStatement& s) const override {
    Unit& unit = *s.unit;
    const int64_t start = begin_reading_file(unit);
    const int64_t size = size_of_file(s);
    if (start >= size) meet_end_of_file(s, size);
    if (size - start < 2 * marker_bytes)
      fail_marker(s, 6525, "the file ends within the length markers of the record at byte " + std::to_string(start));
    const uint32_t count = read_marker(s, start);
    if (count > static_cast<uint64_t>(size - start - 2 * marker_bytes))
      fail_marker(s, 6525, "the length marker at byte " + std::to_string(start) + " counts " +
                               std::to_string(count) + " bytes, beyond the end of the file");
    const int64_t trailing = start + marker_bytes + count;
    const uint32_t twin = hold_record(s, start + marker_bytes, count) ? held_twin(unit, count) : read_marker(s, trailing);
    if (twin != count)
      fail_marker(s, 6524, "the length markers at bytes " + std::to_string(start) + " and " + std::to_string(trailing) +
                               " count " + std::to_string(count) + " and " + std::to_string(twin) + " bytes");
    s.unformatted_next = start + marker_bytes;
    s.unformatted_left = count;
    unit.file_position = trailing + marker_bytes;
    return {};
  }

  // The block, which input does not otherwise use, is emptied at the end of the statement.
  void end_input(IoStatement& s) const override {
    FileRecords::end_input(s);
    s.unit->buffer_position = s.unit->buffer_end = 0;
  }

  // Steps back over the record before the position by its trailing count, checked against
  // its twin.
  void backspace(Unit& unit) const override {
    const ErrorLabel label = ErrorLabel::backspace;
    const int64_t position = position_to_step_back_from(unit);
    if (position == 0) return;
    unsigned char marker[marker_bytes];
    if (position < 2 * marker_bytes ||
        platform::read_at(unit.descriptor, position - marker_bytes, reinterpret_cast<char*>(marker), marker_bytes) !=
            marker_bytes)
      fail_marker(label, unit, 6525, "no record's length marker ends at byte " + std::to_string(position));
    const uint32_t count = count_of(marker);
    const int64_t start = position - 2 * marker_bytes - int64_t{count};
    unsigned char twin[marker_bytes];
    if (start < 0 || platform::read_at(unit.descriptor, start, reinterpret_cast<char*>(twin), marker_bytes) !=
                         marker_bytes)
      fail_marker(label, unit, 6525,
                  "the length marker before byte " + std::to_string(position) + " counts " +
                           std::to_string(count) + " bytes, beyond the start of the file");
    if (count_of(twin) != count)
      fail_marker(label, unit, 6524,
                  "the length markers at bytes " + std::to_string(start) + " and " +
                           std::to_string(position - marker_bytes) + " count " + std::to_string(count_of(twin)) +
                           " and " + std::to_string(count) + " bytes");
    position_unit_at(unit, start, label);
  }
};

class SequentialBinaryRecords final : public UnformattedRecords {
 public:
  constexpr SequentialBinaryRecords() : UnformattedRecords(/*sequential=*/true) {}

  void write_record(IoStatement& s, const char* bytes, int n, bool /*keep_open*/) const override {
    write_file_bytes(*s.unit, bytes, n, s.label);
  }

  RecordReading begin_input(IoStatement& s) const override {
    s.unformatted_next = begin_reading_file(*s.unit);
    s.unformatted_left = -1;
    return {};
  }
};

// Direct unformatted and direct binary: records of RECL bytes, record n at (n - 1) * RECL.
class DirectUnformattedRecords final : public UnformattedRecords {
 public:
  constexpr DirectUnformattedRecords() : UnformattedRecords(/*sequential=*/false) {}

  OutputBegun begin_output(IoStatement& s) const override {
    Unit& unit = *s.unit;
    const int32_t record = record_of_statement(s);
    const int64_t start = start_of_record(unit, record);
    if (!unit.write_mode || current_file_position(unit) != start) {
      write_out(unit, false, s.label);
      position_unit_at(unit, start, s.label);
    }
    const OutputBegun begun = FileRecords::begin_output(s);
    unit.record_number = record;
    return begun;
  }

  // An output record longer than RECL is written up to RECL bytes, and refused.
  void write_record(IoStatement& s, const char* bytes, int n, bool /*keep_open*/) const override {
    Unit& unit = *s.unit;
    const int recl = unit.record_length;
    write_file_bytes(unit, bytes, std::min(n, recl), s.label);
    write_file_fill(unit, '\0', recl - std::min(n, recl), s.label);
    if (n > recl) s.fail(6443);
  }

  RecordReading begin_input(IoStatement& s) const override {
    Unit& unit = *s.unit;
    begin_reading_file(unit);
    const int32_t record = record_of_statement(s);
    const int64_t start = start_of_record(unit, record);
    const int64_t size = size_of_file(s);
    if (start >= size) meet_end_of_file(s, size);
    s.unformatted_next = start;
    s.unformatted_left = unit.record_length;
    unit.file_position = start + unit.record_length;
    unit.record_number = record;
    return {};
  }
};

constexpr SequentialUnformattedRecords sequential_unformatted{};
constexpr SequentialBinaryRecords sequential_binary{};
constexpr DirectUnformattedRecords direct_unformatted{};

}  // namespace

constinit const RecordTarget& sequential_unformatted_records = sequential_unformatted;
constinit const RecordTarget& sequential_binary_records = sequential_binary;
constinit const RecordTarget& direct_unformatted_records = direct_unformatted;

// ---- The statement's bytes ----

void append_unformatted_bytes(IoStatement& s, const void* bytes, int64_t count) {
  if (count <= 0) return;
  if (count > largest_unformatted_record - static_cast<int64_t>(s.unformatted_bytes.size())) s.fail(6446);
  s.unformatted_bytes.append(static_cast<const char*>(bytes), static_cast<size_t>(count));
}

void append_unformatted_item(IoStatement& s, const OutputItem& item) {
  const auto& v = item.value;
  switch (item.kind) {
    case ItemKind::integer1:
    case ItemKind::logical1: {
      const auto byte = static_cast<int8_t>(v.integer);
      return append_unformatted_bytes(s, &byte, 1);
    }
    case ItemKind::integer2:
    case ItemKind::logical2: {
      const auto half = static_cast<int16_t>(v.integer);
      return append_unformatted_bytes(s, &half, 2);
    }
    case ItemKind::integer4:
    case ItemKind::logical4: return append_unformatted_bytes(s, &v.integer, 4);
    case ItemKind::real4: return append_unformatted_bytes(s, &v.real4, 4);
    case ItemKind::real8: return append_unformatted_bytes(s, &v.real8, 8);
    case ItemKind::complex8: return append_unformatted_bytes(s, v.complex8, 8);
    case ItemKind::complex16: return append_unformatted_bytes(s, v.complex16, 16);
    case ItemKind::character: return append_unformatted_bytes(s, v.text, item.text_length);
  }
}

void write_unformatted_record(IoStatement& s) {
  s.target->write_record(s, s.unformatted_bytes.data(), static_cast<int>(s.unformatted_bytes.size()), false);
}

void read_unformatted_bytes(IoStatement& s, void* target, int64_t count) {
  if (count <= 0) return;
  if (s.unformatted_left >= 0 && count > s.unformatted_left) s.fail(6523);
  Unit& unit = *s.unit;
  if (unit.buffer_end > 0 && s.unformatted_left >= 0) {
    // A sequential record held in the block: what is left of it lies at buffer_position.
    std::memcpy(target, unit.buffer.get() + unit.buffer_position, static_cast<size_t>(count));
    unit.buffer_position += static_cast<int>(count);
    s.unformatted_next += count;
    s.unformatted_left -= count;
    return;
  }
  const ssize_t got = platform::read_at(s.unit->descriptor, s.unformatted_next, static_cast<char*>(target),
                                        static_cast<size_t>(count));
  if (got < 0) fail_read(s, platform::last_failure().reason);
  s.unformatted_next += got;
  if (s.unformatted_left < 0) s.unit->file_position = s.unformatted_next;
  if (got < count) meet_end_of_file(s, s.unformatted_next);
  if (s.unformatted_left >= 0) s.unformatted_left -= count;
}

}  // namespace recio
