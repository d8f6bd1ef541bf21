#pragma once
// Reading under a format: the current input record, the positions the format moves to in it,
// and the fields it takes for the items.
//
// A record is taken whole from the character source when the statement starts and at every
// slash and reversion: its characters up to the first CR or LF, the rest of its line skipped.
// Positions count from 0 at the record's first character; nX and TRn move right, Tn goes to
// column n, TLn moves left but not before the record's start. A numeric, logical or bits
// field is the record's characters at the position, as many of w as the record holds; the
// positions past the record's end are blanks (PAD='YES') that never count as zeros under BZ,
// or an error (PAD='NO', 6512). An A field gets those blanks as characters.
//
// A non-advancing statement takes its first record from where the source stands and skips
// the rest of a line only when it goes on to the next record: at its end the characters after
// its position are the source's next ones again (rest()). A field of it that reaches past the
// record's end is the end of record (6510): under PAD='YES' the item gets its fields first.

#include <cstdint>
#include <vector>

#include "recio/edit/character_source.h"
#include "recio/edit/format_interpreter.h"
#include "recio/edit/input_item.h"

namespace recio {

constexpr int error_short_record = 6512;
constexpr int error_end_of_record = 6510;

// The characters a field reader may read past a field a word at a time.
constexpr int record_slack = 16;

class InputRecord final : public RecordSink {
 public:
  // Starts on the next record of the source. A record of a file ends at its first CR or LF
  // and is copied. With records_at_hand each record is the characters the source has at
  // hand when it begins, CR and LF within it included, and they stay where they lie until
  // the statement ends (an internal file's record): the record is read there. A statement
  // that does not advance starts where the source stands, and its last record keeps its line
  // end.
  // With records_in_block, an advancing statement reads a record whose line end is at hand
  // where it lies among the characters at hand (a sequential file's block): they stay there
  // until the source takes more, which it does only for the next record.
  void start(CharacterSource& source, bool pad, bool records_at_hand = false, bool advancing = true,
             bool records_in_block = false);

  // RecordSink: the positioning of the format interpreter, and the slash and reversion.
  void write_chars(const char*, int) override {}  // input formats never write
  void end_record() override;
  int record_position() const override { return position_; }
  int record_length() const override { return size_; }
  void set_record_position(int position) override { position_ = position; }
  void keep_record_open() override {}
  bool is_input() const override { return true; }

  struct Field {
    const char* chars;
    int length;  // characters the record holds of the field
  };
  // The next w characters: the field's characters and the position after it. A field past the
  // record's end under PAD='NO' fails the source with 6512.
  Field take_field(int32_t w);
  // Characters from the position to the record's end (Q).
  int32_t characters_left();

  // For the route of one numeric descriptor (fast_routes/one_numeric_descriptor_fields.h):
  // its descriptor when the statement's format has the route's form, else nullptr.
  const FormatEntry* one_descriptor = nullptr;
  // The next w characters where they lie whole in the record (no blanks owed before them),
  // taken; else nullptr, nothing taken.
  const char* whole_field(int32_t w) {
    if (pending_blanks != 0 || w > size_ - position_) return nullptr;
    const char* field = record_ + position_;
    position_ += w;
    transferred_ += w;
    return field;
  }
  // Whether whole words may be read up to 15 characters past `end` of the record.
  bool words_readable(const char* end) const { return readable_end_ - end >= record_slack; }
  // Leaves the record for the next one where that lies in the block with its line end at
  // hand; false, nothing done, otherwise.
  bool next_record_in_block();
  // Another statement is about to work on the unit: a record read where it lies in the block
  // is copied, since the block may change under it.
  void copy_record_in_block();

  // The characters the fields took from records, the blanks supplied past a record's end not
  // counted.
  int64_t transferred() const { return transferred_; }
  void clear_transferred() { transferred_ = 0; }
  // Where a failure was: the records this statement has started (the first is 1), and the
  // position of the last field taken in its record (0 is the first column).
  int64_t records_started() const { return records_started_; }
  int field_start() const { return field_start_; }
  // A field of the non-advancing statement reached past the record's end: once its item has
  // been read, the statement ends with the end of record.
  bool end_of_record_met() const { return end_of_record_met_; }
  // Leaves the non-advancing statement's record, its line end included, and fails the
  // source with the end of record (it does not return).
  void meet_end_of_record();
  // Skips what is left of the non-advancing statement's line (when a field or the format
  // has failed); nothing when the line is behind it already.
  void leave_record();
  // The characters after the position, the rest of the record that a non-advancing statement
  // leaves to the next one: they stand in the source just before its next character.
  Field rest();

 private:
  void fetch();
  // The copied record of size_ characters is followed by record_slack blanks that are not its
  // own, so that its fields are read a word at a time.
  void keep_copy_readable();
  // Takes the next record where it lies in the block when its line end is at hand.
  bool fetch_in_block();
  // After a record is taken: its line end is skipped, or kept ahead by a statement that does
  // not advance.
  void leave_or_keep_line_end();
  void apply_owed_blanks();
  // A field reaches past the record's end: the end of record of a non-advancing statement,
  // or the error of PAD='NO'.
  [[gnu::cold]] void reach_past_end(bool needs_characters);

  CharacterSource* source_ = nullptr;
  int64_t records_started_ = 0;
  int field_start_ = 0;
  bool pad_ = true;
  bool records_at_hand_ = false;
  bool records_in_block_ = false;
  bool record_in_block_ = false;  // the current record is read where it lies in the block
  // The end of the characters that may be read from the record on: its own end where it is
  // copied or an internal file's, the characters at hand where it lies in the block.
  const char* readable_end_ = nullptr;
  bool advancing_ = true;
  bool line_end_ahead_ = false;  // the source stands at the current record's line end
  bool end_of_record_met_ = false;
  int64_t transferred_ = 0;
  std::vector<char> chars_;  // a record copied from the source
  const char* record_ = nullptr;  // the record's characters: chars_, or where they lie
  int size_ = 0;
  int position_ = 0;
};

// Reads one item (both parts of a complex one) under the format from the record. Returns 0,
// or the error number that the format or the field met; the item is unchanged then, or
// holds its first part.
int read_formatted_item(FormatState& state, const CompiledFormat& format, InputRecord& record,
                        const InputItem& item);

// Reads an item of one element under the descriptor already reached for it. Returns 0 or the
// error number.
int read_current_element(FormatState& state, InputRecord& record, const InputItem& item);

// After the last item: the control entries up to the next data edit descriptor, colon or end
// of format. Returns 0 or the error number met.
int finish_formatted_read(FormatState& state, const CompiledFormat& format, InputRecord& record);

}  // namespace recio
