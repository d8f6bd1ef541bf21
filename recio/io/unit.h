#pragma once
// The connection of a unit number: to the console, or to a file.

#include <cstdint>
#include <memory>
#include <string>

namespace recio {

enum class UnitKind : uint8_t {
  internal,
  console,
  direct_formatted,
  sequential_formatted,
  direct_binary,
  sequential_binary,
  direct_unformatted,
  sequential_unformatted,
};

enum class CarriageControl : uint8_t { first_character, list };
enum class BlankMode : uint8_t { null, zero };
enum class DelimiterMode : uint8_t { none, apostrophe, quote };
enum class PadMode : uint8_t { yes, no };
enum class Action : uint8_t { read, write, readwrite };
enum class ShareMode : uint8_t { denynone, denyrd, denywr, denyrw };

// Buffer sizes: a console line of 130 characters and its CR LF; a file block.
constexpr int console_buffer_size = 132;
constexpr int default_block_size = 1024;
constexpr int default_record_length = 1024;

inline bool is_direct_access(UnitKind kind) {
  return kind == UnitKind::direct_formatted || kind == UnitKind::direct_binary ||
         kind == UnitKind::direct_unformatted;
}

struct Unit {
  std::string name;  // "CON" for the console, the file name as connected
  UnitKind kind = UnitKind::console;
  int descriptor = -1;  // the stream the unit writes, and reads (but see input_descriptor)
  // The one console unit of a run whose standard input and output are both terminals writes
  // standard output and reads standard input.
  bool serves_both_directions = false;

  // The record buffer: input bytes not yet taken, or output bytes not yet written. Reading,
  // buffer_position <= buffer_end and buffer_file_bytes <= buffer_end (the buffer may be
  // larger than buffer_size when a record's rest was put back before it); in write mode
  // buffer_position <= buffer_size.
  std::unique_ptr<char[]> buffer;
  int buffer_size = 0;
  int buffer_position = 0;  // next byte to take (input) or to fill (output)
  int buffer_end = 0;       // input: bytes valid in the buffer
  int buffer_file_bytes = 0;  // input: of those, bytes that came from the file (an LF may be supplied)
  bool last_read_ended_in_line_feed = true;
  bool end_of_file_after_buffer = false;  // console: a Ctrl-Z line was met after the buffered lines
  bool line_read = false;   // console: a line has been read into the buffer by this statement
  bool within_input_record = false;  // a non-advancing input statement stopped within its record

  int64_t file_position = 0;  // file offset just past the buffer contents
  // The file's size when it was last asked for (-1: never), kept by a direct-access unit so
  // that a record known to lie within it costs no question. It only saves asking: a record
  // that seems to begin at or beyond it asks again, since the unit's own writes or another
  // process may have made the file longer.
  int64_t known_file_size = -1;
  int32_t record_length = default_record_length;
  int32_t record_number = 0;
  Action action = Action::readwrite;
  ShareMode share = ShareMode::denynone;
  CarriageControl carriage_control = CarriageControl::first_character;
  BlankMode blank = BlankMode::null;
  DelimiterMode delimiter = DelimiterMode::none;
  PadMode pad = PadMode::yes;

  bool line_open = false;       // console: the last record has not been followed by a line end
  bool write_mode = false;      // file: the last transfer was output
  bool record_started = false;  // the first part of the current record is already written out
  bool at_end_of_file = false;
  bool delete_on_close = false;
  bool console_alias = false;   // connected to "CON": routed like unit *
  bool reads_terminal = false;  // console input from a terminal: one typed line per read
  bool opens_at_first_statement = false;  // a FIFO connected without ACTION: not open yet
  // A failed write left the first part of a statement's records in a file that cannot be
  // cut back (a pipe, a device, or a cut that failed): anything written after it would be
  // glued to it, so output is refused until the unit is moved (REWIND, BACKSPACE, ENDFILE)
  // or closed.
  bool partial_record_left = false;

  // What the unit is connected to, to find one file connected twice: a file by its device
  // and index, a device by its name.
  bool is_device = false;
  bool has_file_identity = false;
  uint64_t file_device = 0;
  uint64_t file_index = 0;

  bool is_console() const { return kind == UnitKind::console; }
  int input_descriptor() const { return serves_both_directions ? 0 : descriptor; }
};

// Makes an empty buffer of the size for the unit.
void give_buffer(Unit& unit, int size);

}  // namespace recio
