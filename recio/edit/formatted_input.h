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

#include <cstdint>
#include <vector>

#include "recio/edit/character_source.h"
#include "recio/edit/format_interpreter.h"
#include "recio/edit/input_item.h"

namespace recio {

constexpr int error_short_record = 6512;

class InputRecord final : public RecordSink {
 public:
  // Starts on the next record of the source. A record of a file ends at its first CR or LF
  // and is copied. With records_at_hand each record is the characters the source has at
  // hand when it begins, CR and LF within it included, and they stay where they lie until
  // the statement ends (an internal file's record): the record is read there.
  void start(CharacterSource& source, bool pad, bool records_at_hand = false);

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

 private:
  void fetch();
  void apply_owed_blanks();

  CharacterSource* source_ = nullptr;
  bool pad_ = true;
  bool records_at_hand_ = false;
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

// After the last item: the control entries up to the next data edit descriptor, colon or end
// of format. Returns 0 or the error number met.
int finish_formatted_read(FormatState& state, const CompiledFormat& format, InputRecord& record);

}  // namespace recio
