#pragma once
// What an editor that lays out output records may do to the statement's current record.
// The statement behind it decides what an ended record becomes on its unit.

#include <cstdint>
#include <cstring>

#include "recio/edit/byte_copy.h"
#include "recio/rt/invariant.h"

namespace recio {

// A stretch of the bytes where a unit's records go, open to whole records written straight
// into it: each record's characters and its line end, one record after the other. Closed
// (next == end == nullptr) where records must go through emit_chars and end_record.
struct StraightRecords {
  char* next = nullptr;
  char* end = nullptr;

  // Writes a record of `blanks` blanks and n characters, and its line end, when all of it
  // fits; false, with nothing written, when it does not.
  bool put(int blanks, const char* chars, int n) {
    if (int64_t{blanks} + n + 2 > end - next) return false;
    if (blanks > 16) {
      std::memset(next, ' ', static_cast<size_t>(blanks));
    } else if (blanks > 0) {
      copy_bytes(next, sixteen_blanks, blanks);
    }
    next += blanks;
    copy_bytes(next, chars, n);
    next += n;
    next[0] = '\r';
    next[1] = '\n';
    next += 2;
    return true;
  }

  // Bytes free at next.
  int64_t room() const { return end - next; }
  // Ends a record of n characters that were written at next: its line end after them. The
  // writer has made sure of the room for both.
  void end_record_of(int n) {
    RECIO_ASSERT(int64_t{n} + 2 <= end - next, "a straight record and its line end fit where they are written");
    std::memcpy(next + n, "\r\n", 2);
    next += n + 2;
  }

 private:
  static constexpr char sixteen_blanks[] = "                ";
};

class RecordSink {
 public:
  // Blanks owed before the next character of the record; emit_chars writes them first.
  int pending_blanks = 0;

  // Writes the owed blanks, then n characters at the write position, and clears the debt.
  // Characters that fit in the room the sink has opened, with nothing owed, are copied there
  // at once, as nearly every field is; everything else is write_chars'.
  void emit_chars(const char* text, int n) {
    if (pending_blanks <= 0 && n > 0 && n <= room_end - room_next) {
      copy_bytes(room_next, text, n);
      room_next += n;
      pending_blanks = 0;
      return;
    }
    write_chars(text, n);
  }
  // emit_chars in general.
  virtual void write_chars(const char* text, int n) = 0;
  // Ends the current record; the next emit_chars begins a new one.
  virtual void end_record() = 0;
  // emit_chars(text, n) and then end_record(); a sink may take a record that is only these
  // characters straight to where its records go.
  virtual void emit_record(const char* text, int n) {
    emit_chars(text, n);
    end_record();
  }
  // Where whole records may be written straight, bypassing emit_chars and end_record: open
  // only while nothing is owed, the current record is empty and a record so written is the
  // same bytes, in the same writes, as one that went through them. Nothing else may work on
  // the sink until the stretch is given back by end_straight_records, with next just past
  // the last record written.
  virtual StraightRecords straight_records() { return {}; }
  virtual void end_straight_records(const StraightRecords& /*written*/) {}
  // Write position in the current record, counted from 0, and the furthest position written.
  virtual int record_position() const = 0;
  virtual int record_length() const = 0;
  // Moves the write position to a place inside what is written (0 .. record_length());
  // later characters are written over the record's characters from there on.
  virtual void set_record_position(int position) = 0;
  // The statement's last record is ended as a non-advancing one: the line stays open.
  virtual void keep_record_open() = 0;
  // True for an input statement (a literal there is an error).
  virtual bool is_input() const = 0;

 protected:
  ~RecordSink() = default;

  // The room of the current record: from the write position, where it is also the record's
  // end and no control character is to be taken, to the end of the record's buffer. The
  // characters emit_chars copies there are the record's as soon as the sink takes the room
  // back; a sink that opens none (both null) has every write go to write_chars.
  char* room_next = nullptr;
  char* room_end = nullptr;
};

}  // namespace recio
