#pragma once
// The one statement in progress, and the record operations the editors use.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "recio/edit/character_source.h"
#include "recio/edit/format_cache.h"
#include "recio/edit/format_compile.h"
#include "recio/edit/format_interpreter.h"
#include "recio/edit/formatted_input.h"
#include "recio/edit/list_input_state.h"
#include "recio/edit/output_item.h"
#include "recio/edit/record_sink.h"
#include "recio/io/internal_file.h"
#include "recio/io/output_record.h"
#include "recio/io/record_target.h"
#include "recio/io/unformatted_bytes.h"
#include "recio/io/unit.h"
#include "recio/io/io_failure.h"

namespace recio {

enum class Direction : uint8_t { input, output };

struct IoStatement final : RecordSink, CharacterSource {
  Direction direction = Direction::output;
  ErrorLabel label = ErrorLabel::write;
  int32_t designator = 0;
  Unit* unit = nullptr;
  // What the unit's kind does with records, picked once when the statement comes to its unit
  // (an internal file's at the begin call): every record operation below goes through it.
  const RecordTarget* target = nullptr;

  bool formatted = false;
  std::shared_ptr<const CompiledFormat> format;  // set when formatted
  // An unformatted statement moves its items as their bytes in memory order: output builds
  // its one record in unformatted_bytes; input has unformatted_left bytes of the record left
  // (-1: a byte stream without records) and takes them from where its unit's target put them:
  // from unformatted_held on, a record held whole in the unit's block; else by positioned
  // reads from the file offset unformatted_next; or, unformatted_streamed, as they come from
  // the unit's block and its descriptor (a stream without positions, and binary files).
  bool unformatted = false;
  UnformattedBytes unformatted_bytes;
  const char* unformatted_held = nullptr;  // null in every other statement
  bool unformatted_streamed = false;
  int64_t unformatted_next = 0;  // streamed: where its record begins
  int64_t unformatted_left = 0;
  uint32_t unformatted_count = 0;  // streamed: its record's byte count
  // The record number the statement names (REC=), 0 when it names none.
  int32_t record_number = 0;

  bool advance = true;
  int32_t* size_target = nullptr;
  bool error_return = false;
  bool end_return = false;
  bool record_return = false;
  int32_t failed_code = 0;  // the code a statement with error return got back

  // Output: the captured items. Character items keep their offset into text_pool, and
  // complex16 items theirs into wide_pool, in value.integer until the statement runs; an
  // empty text holds its pointer from the start.
  OutputItems items;
  std::string text_pool;
  std::vector<double> wide_pool;

  // Input: the list-directed scanner's state, or the format's and its current record.
  bool started = false;
  ListInputState list_input;
  FormatState input_format;
  InputRecord input_record;

  // A statement on an internal file instead of a unit: the place its target reads and writes.
  InternalFile internal;

  OutputRecord record;
  // The statement's last record keeps its line open (a keep-open mark reached after the last
  // item, or ADVANCE='NO'); every record ended before it is ended normally.
  bool keep_open = false;
  // The statement's first character written is taken as the control character (a formatted
  // statement on a file with first-character control).
  bool control_character_due = false;

  // RecordSink. While the room of the current record is open, its position and its end are
  // both where the room begins. Where the target builds its records in the unit's block (a
  // sequential file's), the room of a record that is begun empty is the block after its fill:
  // the record is built where it is to go, and becomes the block's when it ends.
  void write_chars(const char* text, int n) override;
  void end_record() override;
  void emit_record(const char* text, int n) override;
  StraightRecords straight_records() override;
  void end_straight_records(const StraightRecords& written) override;
  int record_position() const override { return room_next != nullptr ? room_offset() : record.position(); }
  int record_length() const override { return room_next != nullptr ? room_offset() : record.length(); }
  void set_record_position(int position) override;
  void keep_record_open() override { keep_open = true; }
  bool is_input() const override { return direction == Direction::input; }

  // The unit's records are about to be written, beginning as the target has it: the room of
  // the first one is opened.
  void begin_records(const OutputBegun& begun) {
    pending_blanks = begun.owed_blanks;
    control_character_due = begun.control_character;
    records_in_block_ = begun.records_in_block;
    open_room();
  }
  // Opens the room of the current record where it may be open: the position at the
  // record's end and no control character to take. Every write that the room cannot take
  // and every other record operation takes it back first and opens it again after.
  void open_room();
  // An empty record, no room open: a statement's record as it begins.
  void clear_record() {
    record.clear();
    room_next = room_end = nullptr;
    record_in_block_ = nullptr;
    records_in_block_ = false;
  }

  // CharacterSource, over the unit's record buffer. From the first value read until
  // anything else works on the unit, the characters at hand are the unit's buffer from its
  // position on; end_reading gives the position taken back to the unit (as every refill,
  // skip and failure does first), and the next value read takes it up again.
  CharacterSource& input_source() {
    if (!reading_) begin_reading();
    return *this;
  }
  // The characters at hand (next() to end()) are the unit's: a value read may take them.
  bool reading() const { return reading_; }
  void end_reading() {
    if (reading_) give_back_position();
  }
  void skip_rest_of_record() override;
  // A non-advancing formatted statement leaves the rest of its record, whose copy is at chars,
  // to the next statement on the unit.
  void return_characters(const char* chars, int n);
  // A statement that gets its failures back keeps where it stands for the failure's location:
  // the line ends it has passed, and the characters taken since the last one.
  bool locates_failure = false;
  int64_t lines_passed = 0;
  int64_t columns_passed = 0;
  // A list-directed statement with SIZE= counts the characters it takes, line ends not counted.
  bool counts_taken = false;
  int64_t characters_taken = 0;

  // Writes the current output record to the unit, with or without its line end. Out of
  // line, so that ending a record built in the block pays for none of it.
  [[gnu::noinline]] void write_record(bool keep_line_open);

  // The name the report shows for the statement's unit.
  std::string_view unit_name() const;
  // Raises an error of this statement, with its label and unit.
  [[noreturn]] void fail(int32_t number) override;
  // A statement with error return gets its failures back and the program reads on.
  bool reads_on_after_failure() const override { return error_return; }

 private:
  // The characters copied into the room become the record's; the room is closed.
  void take_room();
  // Ends the record built in the block: its line end, and the block's fill moves past it.
  void end_record_in_block();
  // Opens the room of an empty record in the unit's block; false when the block has none.
  bool open_room_in_block();
  int room_offset() const {
    return static_cast<int>(room_next - (record_in_block_ != nullptr ? record_in_block_ : record.data()));
  }
  // The first character of the record being built in the unit's block, or null.
  char* record_in_block_ = nullptr;
  // The target builds the statement's records in the unit's block: an empty record is begun
  // there.
  bool records_in_block_ = false;
  void refill() override;
  void begin_reading();
  void give_back_position();
  // The characters taken are counted (SIZE=) and the statement no longer reads them.
  void stop_reading();
  void take_up(const CharsAtHand& at_hand);
  [[gnu::cold]] void pass_over_taken();
  bool reading_ = false;
  // Where the characters at hand were taken up: the position an internal record takes back,
  // and the count of SIZE=, count from there.
  const char* taken_from_ = nullptr;
};

// Runs a statement that moves no data (OPEN) as the statement in progress, with its label:
// a failure of its work comes back as the result when it asked for error return, else it is
// reported.
int32_t run_unit_statement(ErrorLabel label, bool error_return, void (*work)(void* context), void* context);
template <typename Work>
int32_t run_unit_statement(ErrorLabel label, bool error_return, Work work) {
  return run_unit_statement(
      label, error_return, [](void* context) { (*static_cast<Work*>(context))(); }, &work);
}

// The I/O library's end of the run: every unit closed (see close_all_units). Returns false
// when an error was reported.
bool end_of_run(bool main_returned);

}  // namespace recio
