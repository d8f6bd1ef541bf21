// The units whose records are not text: sequential unformatted (each record between two
// 4-byte little-endian counts of its bytes), sequential binary (bytes without record marks),
// direct unformatted and direct binary (records of exactly RECL bytes at their number, a
// shorter one padded with zero bytes). A list-directed or formatted statement on them fails
// with 6200.
//
// Input reads a sequential file forward through the unit's block, as a text file is read: the
// block holds the file's bytes from file_position - buffer_end up to file_position, the next
// one unread at buffer_position, each read a whole block's room. So a stream that has no
// positions (a pipe) is read as a file is. A sequential unformatted record that fits the block
// is taken whole with its trailing count (where it lies in the block, or gathered from two
// fills of it) and checked before any of it is read, and the unit stands after it from the
// start of the statement, so a statement that fails leaves the record behind it; a larger
// record of a file is checked against the file's size and its trailing count read in place,
// and its items are read at their positions. Direct records are read at their positions: a
// record that fits the block with one read of exactly its bytes. A count read from the file
// is trusted only after it has been checked: nothing is allocated from it.

#include <algorithm>
#include <memory>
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
#include "recio/platform/descriptors.h"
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

// The file's size, as asked now.
int64_t size_of_file(const IoStatement& s) {
  const int64_t size = platform::file_size(s.unit->descriptor);
  if (size < 0) fail_read(s, platform::last_failure().reason);
  s.unit->known_file_size = size;
  return size;
}

// The file's size as the unit knows it, asked again when position lies at or beyond it.
int64_t size_beyond(const IoStatement& s, int64_t position) {
  const int64_t known = s.unit->known_file_size;
  return known > position ? known : size_of_file(s);
}

// The unit meets the end of its file: it stands there, its block empty, and the statement
// ends with 6501.
[[noreturn]] void meet_end_of_file(IoStatement& s, int64_t end) {
  Unit& unit = *s.unit;
  unit.file_position = end;
  unit.buffer_position = unit.buffer_end = unit.buffer_file_bytes = 0;
  unit.at_end_of_file = true;
  s.fail(6501);
}

// The statement takes its bytes from where its target puts them; the unit's output is
// written out first and its block, in write mode until then, holds no input yet.
void begin_reading_file(IoStatement& s) {
  Unit& unit = *s.unit;
  leave_write_mode(unit, ErrorLabel::read);
  unit.within_input_record = false;
  s.unformatted_held = nullptr;
  s.unformatted_streamed = false;
}

// A length marker's fault: the error's message, and where the markers lie.
[[noreturn]] void fail_marker(ErrorLabel label, const Unit& unit, int32_t number, const std::string& detail) {
  raise_io_failure(number, label, unit.name, std::string(error_message(number)) + ": " + detail);
}
[[noreturn]] void fail_marker(const IoStatement& s, int32_t number, const std::string& detail) {
  fail_marker(s.label, *s.unit, number, detail);
}
[[noreturn]] void fail_markers_cut(const IoStatement& s, int64_t start) {
  fail_marker(s, 6525, "the file ends within the length markers of the record at byte " + std::to_string(start));
}
[[noreturn]] void fail_count_beyond_end(const IoStatement& s, int64_t start, uint32_t count) {
  fail_marker(s, 6525, "the length marker at byte " + std::to_string(start) + " counts " + std::to_string(count) +
                           " bytes, beyond the end of the file");
}
[[noreturn]] void fail_twins(const IoStatement& s, int64_t start, uint32_t count, uint32_t twin) {
  fail_marker(s, 6524, "the length markers at bytes " + std::to_string(start) + " and " +
                           std::to_string(start + marker_bytes + count) + " count " + std::to_string(count) +
                           " and " + std::to_string(twin) + " bytes");
}

// ---- The block as a window on the file read forward ----

int bytes_at_hand(const Unit& unit) { return unit.buffer_end - unit.buffer_position; }

// The block holds at least want bytes (at most its size) from its position on, or all that
// is left of the input: the bytes at hand move to its front and reads fill the rest. Returns
// the bytes at hand.
int fill_block(const IoStatement& s, int want) {
  Unit& unit = *s.unit;
  int have = bytes_at_hand(unit);
  if (have >= want) return have;
  char* block = unit.buffer.get();
  if (unit.buffer_position > 0) {
    std::memmove(block, block + unit.buffer_position, static_cast<size_t>(have));
    unit.buffer_position = 0;
    unit.buffer_end = unit.buffer_file_bytes = have;
  }
  while (have < want) {
    const int64_t got = platform::read_once(unit.descriptor, block + have, static_cast<size_t>(unit.buffer_size - have));
    if (got < 0) fail_read(s, platform::last_failure().reason);
    if (got == 0) break;
    have += static_cast<int>(got);
    unit.file_position += got;
    unit.buffer_end = unit.buffer_file_bytes = have;
  }
  return have;
}

// Takes count bytes from the window into target (null: the bytes are passed over): those at
// hand, then a run as large as the block straight from the descriptor, and the rest through
// the block. Returns the bytes taken, fewer than count only at the end of the input.
int64_t take_forward(const IoStatement& s, char* target, int64_t count) {
  Unit& unit = *s.unit;
  int64_t taken = 0;
  while (taken < count) {
    int64_t part = std::min<int64_t>(bytes_at_hand(unit), count - taken);
    if (part == 0 && target != nullptr && count - taken >= unit.buffer_size) {
      const int64_t got = platform::read_once(unit.descriptor, target + taken,
                                              static_cast<size_t>(std::min<int64_t>(count - taken, INT32_MAX)));
      if (got < 0) fail_read(s, platform::last_failure().reason);
      if (got == 0) break;
      unit.file_position += got;
      taken += got;
      continue;
    }
    if (part == 0) {
      unit.buffer_position = unit.buffer_end = unit.buffer_file_bytes = 0;
      if (fill_block(s, 1) == 0) break;
      continue;
    }
    if (target != nullptr) std::memcpy(target + taken, unit.buffer.get() + unit.buffer_position, static_cast<size_t>(part));
    unit.buffer_position += static_cast<int>(part);
    taken += part;
  }
  return taken;
}

// A 4-byte count of the window at its position, known to be at hand.
uint32_t marker_at_hand(const Unit& unit) {
  return count_of(reinterpret_cast<const unsigned char*>(unit.buffer.get()) + unit.buffer_position);
}

// The unit of a direct-access statement moves to the statement's record, or to the one after
// the last read or written: the record's number.
int32_t record_of_statement(IoStatement& s) {
  if (s.record_number > 0) return s.record_number;
  return record_number_from(s, int64_t{s.unit->record_number} * s.unit->record_length);
}

// A record of whole bytes, its counts included, that begins among the bytes at hand and ends
// beyond them is gathered in the statement's own bytes (which an input statement does not
// otherwise use): those at hand, then the rest from the block filled anew, so that the block
// is read in whole pieces. Returns where the record lies, the unit standing after it; null
// when the input ends first.
const char* gather_record(IoStatement& s, int whole) {
  Unit& unit = *s.unit;
  UnformattedBytes& record = s.unformatted_bytes;
  record.clear();
  const int have = bytes_at_hand(unit);
  record.append(unit.buffer.get() + unit.buffer_position, static_cast<size_t>(have));
  unit.buffer_position = unit.buffer_end = unit.buffer_file_bytes = 0;
  const int rest = whole - have;
  if (fill_block(s, rest) < rest) return nullptr;
  record.append(unit.buffer.get(), static_cast<size_t>(rest));
  unit.buffer_position = rest;
  return record.data();
}

// A record found faulty after it was gathered: a file's unit goes back before it, where it
// stood when the statement began.
void step_back_before(IoStatement& s, int64_t start) {
  if (platform::is_regular_file(s.unit->descriptor)) position_unit_at(*s.unit, start, s.label);
}

// The rest of a sequential unformatted record read as it comes is passed over, and its
// trailing count checked against the leading one.
void pass_rest_of_streamed_record(IoStatement& s) {
  s.unformatted_streamed = false;
  const int64_t start = s.unformatted_next;
  const uint32_t count = s.unformatted_count;
  if (take_forward(s, nullptr, s.unformatted_left) < s.unformatted_left || fill_block(s, marker_bytes) < marker_bytes)
    fail_count_beyond_end(s, start, count);
  s.unformatted_left = 0;
  const uint32_t twin = marker_at_hand(*s.unit);
  s.unit->buffer_position += marker_bytes;
  if (twin != count) fail_twins(s, start, count, twin);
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

  // A record that fits the block is taken into it whole with its trailing count, and both
  // counts are checked before any of it is read; the unit stands after it. A larger one of a
  // file is checked against the file's size and its twin, read in place, and its items are
  // read at their positions, the unit after it; on a stream without positions it is read as
  // it comes, and its trailing count checked when the statement has passed its bytes.
  RecordReading begin_input(IoStatement& s) const override {
    Unit& unit = *s.unit;
    begin_reading_file(s);
    const int64_t start = current_file_position(unit);
    const int have = fill_block(s, 2 * marker_bytes);
    if (have == 0) meet_end_of_file(s, start);
    if (have < 2 * marker_bytes) fail_markers_cut(s, start);
    const uint32_t count = marker_at_hand(unit);
    s.unformatted_left = count;
    if (int64_t{count} + 2 * marker_bytes <= int64_t{unit.buffer_size}) {
      const int whole = static_cast<int>(count) + 2 * marker_bytes;
      const bool at_hand = bytes_at_hand(unit) >= whole;
      const char* record = at_hand ? unit.buffer.get() + unit.buffer_position : gather_record(s, whole);
      if (record == nullptr) {
        step_back_before(s, start);
        fail_count_beyond_end(s, start, count);
      }
      record += marker_bytes;
      const uint32_t twin = count_of(reinterpret_cast<const unsigned char*>(record) + count);
      if (twin != count) {
        if (!at_hand) step_back_before(s, start);
        fail_twins(s, start, count, twin);
      }
      s.unformatted_held = record;
      if (at_hand) unit.buffer_position += whole;
      return {};
    }
    if (!platform::is_regular_file(unit.descriptor)) {
      unit.buffer_position += marker_bytes;
      s.unformatted_next = start;
      s.unformatted_count = count;
      s.unformatted_streamed = true;
      return {};
    }
    const int64_t size = size_of_file(s);
    if (count > static_cast<uint64_t>(size - start - 2 * marker_bytes)) fail_count_beyond_end(s, start, count);
    const int64_t trailing = start + marker_bytes + count;
    unsigned char twin[marker_bytes];
    const int64_t got = platform::read_in_place(unit.descriptor, trailing, reinterpret_cast<char*>(twin), marker_bytes);
    if (got < 0) fail_read(s, platform::last_failure().reason);
    if (got != marker_bytes) fail_count_beyond_end(s, start, count);
    if (count_of(twin) != count) fail_twins(s, start, count, count_of(twin));
    position_unit_at(unit, trailing + marker_bytes, s.label);
    s.unformatted_next = start + marker_bytes;
    return {};
  }

  // A record read as it comes: its unread bytes are passed over and its trailing count is
  // checked.
  void end_input(IoStatement& s) const override {
    FileRecords::end_input(s);
    if (s.unformatted_streamed) pass_rest_of_streamed_record(s);
  }

  // Steps back over the record before the position by its trailing count, checked against
  // its twin.
  void backspace(Unit& unit) const override {
    const ErrorLabel label = ErrorLabel::backspace;
    const int64_t position = position_to_step_back_from(unit);
    if (position == 0) return;
    // A stream without positions (a pipe) cannot step back: 6433, as for a text file.
    position_unit_at(unit, position, label);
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

  // A stream of bytes, read forward through the block.
  RecordReading begin_input(IoStatement& s) const override {
    begin_reading_file(s);
    s.unformatted_streamed = true;
    s.unformatted_next = current_file_position(*s.unit);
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

  // A record that lies whole in the file and fits the block is read into it with one read
  // of exactly its bytes; any other is read item by item at its position.
  RecordReading begin_input(IoStatement& s) const override {
    Unit& unit = *s.unit;
    begin_reading_file(s);
    const int32_t record = record_of_statement(s);
    const int64_t start = start_of_record(unit, record);
    const int64_t recl = unit.record_length;
    const int64_t size = size_beyond(s, start + recl - 1);
    if (start >= size) meet_end_of_file(s, size);
    s.unformatted_next = start;
    s.unformatted_left = recl;
    if (recl <= unit.buffer_size && start + recl <= size) {
      // The block holds no window on the file meanwhile: it is empty to the unit.
      unit.buffer_position = unit.buffer_end = unit.buffer_file_bytes = 0;
      const int64_t got = platform::read_in_place(unit.descriptor, start, unit.buffer.get(), static_cast<size_t>(recl));
      if (got < 0) fail_read(s, platform::last_failure().reason);
      if (got == recl) s.unformatted_held = unit.buffer.get();
    }
    unit.file_position = start + recl;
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

void UnformattedBytes::append(const void* bytes, size_t n) {
  if (append_in_room(bytes, n)) return;
  // A record that grows doubles its room, and one large item takes room for itself alone.
  constexpr size_t least_room = 256;
  const size_t room = std::max({size_ + n, 2 * capacity_, least_room});
  auto grown = std::make_unique_for_overwrite<char[]>(room);
  if (size_ > 0) std::memcpy(grown.get(), bytes_.get(), size_);
  bytes_ = std::move(grown);
  capacity_ = room;
  std::memcpy(bytes_.get() + size_, bytes, n);
  size_ += n;
}

void UnformattedBytes::release_room_above(size_t n) {
  if (capacity_ <= n) return;
  bytes_.reset();
  size_ = capacity_ = 0;
}

void append_unformatted_bytes(IoStatement& s, const void* bytes, int64_t count) {
  if (count <= 0) return;
  if (count > largest_unformatted_record - static_cast<int64_t>(s.unformatted_bytes.size())) s.fail(6446);
  s.unformatted_bytes.append(bytes, static_cast<size_t>(count));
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
  if (s.unformatted_left >= 0 && count > s.unformatted_left) {
    // A record read as it comes is passed first, so that the unit stands after it.
    if (s.unformatted_streamed) pass_rest_of_streamed_record(s);
    s.fail(6523);
  }
  if (s.unformatted_held != nullptr) {
    std::memcpy(target, s.unformatted_held, static_cast<size_t>(count));
    s.unformatted_held += count;
    s.unformatted_left -= count;
    return;
  }
  Unit& unit = *s.unit;
  if (s.unformatted_streamed) {
    const int64_t got = take_forward(s, static_cast<char*>(target), count);
    if (got < count) {
      if (s.unformatted_left < 0) meet_end_of_file(s, unit.file_position);
      fail_count_beyond_end(s, s.unformatted_next, s.unformatted_count);
    }
    if (s.unformatted_left >= 0) s.unformatted_left -= count;
    return;
  }
  const int64_t got = platform::read_in_place(unit.descriptor, s.unformatted_next, static_cast<char*>(target),
                                              static_cast<size_t>(count));
  if (got < 0) fail_read(s, platform::last_failure().reason);
  s.unformatted_next += got;
  if (got < count) meet_end_of_file(s, s.unformatted_next);
  s.unformatted_left -= count;
}

}  // namespace recio
