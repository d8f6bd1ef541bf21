#pragma once
// What an editor that lays out output records may do to the statement's current record.
// The statement behind it decides what an ended record becomes on its unit.

namespace recio {

class RecordSink {
 public:
  // Blanks owed before the next character of the record; emit_chars writes them first.
  int pending_blanks = 0;

  // Writes the owed blanks, then n characters at the write position, and clears the debt.
  virtual void emit_chars(const char* text, int n) = 0;
  // Ends the current record; the next emit_chars begins a new one.
  virtual void end_record() = 0;
  // emit_chars(text, n) and then end_record(); a sink may take a record that is only these
  // characters straight to where its records go.
  virtual void emit_record(const char* text, int n) {
    emit_chars(text, n);
    end_record();
  }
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
};

}  // namespace recio
