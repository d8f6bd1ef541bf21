#pragma once
// recio: record-oriented console and file I/O of numbers.
//
// A program does all its input and output through statements on units. A statement is one
// begin call, one call per data item and one end_statement:
//
//     recio::begin_write(recio::default_output_unit, nullptr, 0, nullptr, 0, 0);
//     recio::put_text("Resenje sistema je", 18);
//     recio::put_real(x);
//     recio::end_statement();
//
// Every call returns 0, or, when the statement asked for error return, the number of the
// error that stopped it (-1 for end of file). Without error return an error is reported on
// standard error and the program ends with status 1.
//
// The process entry belongs to recio by default: a program defines program_main(), which
// recio calls once after setting up the console units and the floating-point traps. A host
// that keeps its own main (a GUI, a test binary) runs a routine under recio with run_main, or
// brackets its own calls with a RunScope, and gets the status back (docs/embedding.md).
//
// Threads: statements of different threads never interleave. A begin call waits while
// another thread's statement is in progress; a statement begun inside an item of the
// thread's own statement runs nested, as on one thread. Every call of a statement is made on
// the thread that began it.

#include <cstdint>
#include <string>
#include <string_view>

// The bytes a program prints depend on how its reals round: recio and the programs built on
// it are compiled without fast-math and without contraction into fused multiply-adds
// (-ffp-contract=off -fno-fast-math, which the recio::recio target hands on to its users).
#if defined(__FAST_MATH__)
#error "recio needs IEEE arithmetic: build without -ffast-math or -Ofast (they change the printed digits)"
#endif

// The version of recio this header belongs to: major.minor.patch, as in the CMake package's
// version and the pkg-config files. The bytes a program prints change only with the major
// version.
#define RECIO_VERSION_MAJOR 1
#define RECIO_VERSION_MINOR 0
#define RECIO_VERSION_PATCH 0
#define RECIO_VERSION_STRING "1.0.0"

int program_main();

namespace recio {

// ---- Running under recio inside a host's own main ----

// Thrown out of the call that reported a run-time error inside a run that returns its
// status (run_main, RunScope): the report is on standard error, and the rest of the routine is
// left by unwinding. status() is 1.
class RunEnded {
 public:
  explicit RunEnded(int status) : status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// Runs main_routine as the process entry would (the console units, the empty unit table, the
// floating-point traps; the routine; every unit closed) and returns the status instead of
// ending the process: the routine's result (0 for a program's routine), or 1 after a
// reported run-time error, whose report is the same.
// Everything recio keeps is set back, so the next run starts as a fresh process would. The
// arguments serve as the command line (file names of units connected without one). A
// floating-point trap still ends the process, with its report and status 1.
int run_main(int (*main_routine)(), int argc = 0, char** argv = nullptr);

// The same run bracketing the host's own calls: the start-up when it is made, the end when
// finish() is called (or, when it was not, when it goes). One run at a time in a process: a
// second one while one is in progress (also the process entry's) throws std::logic_error.
class RunScope {
 public:
  explicit RunScope(int argc = 0, char** argv = nullptr);
  ~RunScope();
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;
  // Closes every unit and ends the run; returns status, or 1 when a run-time error was
  // reported in the run (then RunEnded came out of a call) or while the units were closed. A
  // statement left unfinished without an error is reported (6603) and makes the status 1.
  // Later calls return the same status.
  int finish(int status = 0);

 private:
  bool finished_ = false;
  int status_ = 0;
};

// Unit designators: unit * of an output statement and of an input statement.
constexpr int32_t default_output_unit = -34000;
constexpr int32_t default_input_unit = -33000;

// Flags of begin_write.
constexpr int32_t write_error_return = 1;
// Flags of begin_read.
constexpr int32_t read_end_return = 1;
constexpr int32_t read_record_return = 2;
constexpr int32_t read_error_return = 4;

// format: null for list-directed; format_length -1 means the text ends at its first NUL.
// advance: the ADVANCE= text, null when absent.
int32_t begin_write(int32_t unit, const char* format, int32_t format_length, const char* advance,
                    int32_t advance_length, int32_t flags);
int32_t begin_read(int32_t unit, const char* format, int32_t format_length, const char* advance,
                   int32_t advance_length, int32_t* size, int32_t flags);

// Direct access: a formatted statement on the record of the number (from 1 on); flags as
// those of begin_write and begin_read. A direct-access statement without a record number
// goes on with the record after the last one read or written.
int32_t begin_write_record(int32_t unit, int32_t record, const char* format, int32_t format_length,
                           int32_t flags);
int32_t begin_read_record(int32_t unit, int32_t record, const char* format, int32_t format_length,
                          int32_t flags);

// Unformatted statements (FORM='UNFORMATTED' or 'BINARY'): every item moves as its bytes in
// memory order, a text as its characters. The _record forms name the record of a
// direct-access unit.
int32_t begin_write_unformatted(int32_t unit, int32_t flags);
int32_t begin_read_unformatted(int32_t unit, int32_t flags);
int32_t begin_write_unformatted_record(int32_t unit, int32_t record, int32_t flags);
int32_t begin_read_unformatted_record(int32_t unit, int32_t record, int32_t flags);
// count bytes moved at once in an unformatted statement (an array: its elements in order).
int32_t put_bytes(const void* bytes, int64_t count);
int32_t get_bytes(void* bytes, int64_t count);

int32_t put_integer(int32_t value);
int32_t put_real(float value);
int32_t put_text(const char* text, int32_t length);  // copied at the call; a negative length is 0
int32_t put_integer1(int8_t value);
int32_t put_integer2(int16_t value);
int32_t put_logical(int32_t value);  // 1- and 2-byte logicals are put from their low byte
int32_t put_double(double value);
int32_t put_complex(float real_part, float imaginary_part);
int32_t put_double_complex(double real_part, double imaginary_part);

int32_t get_integer(int32_t* target);
int32_t get_real(float* target);
int32_t get_integer1(int8_t* target);
int32_t get_integer2(int16_t* target);
int32_t get_double(double* target);
// A logical of 1, 2 or 4 bytes; true is stored as 1, false as 0.
int32_t get_logical(int8_t* target);
int32_t get_logical(int16_t* target);
int32_t get_logical(int32_t* target);
// A character target of length characters, filled and padded with blanks.
int32_t get_text(char* target, int32_t length);
// Two reals: the real part, then the imaginary part.
int32_t get_complex(float* parts);
int32_t get_double_complex(double* parts);

// Statements on an internal file: a buffer of record_count records of record_length
// characters each, one after another (one character variable: one record). format as for
// begin_write and begin_read; flags as theirs (write_error_return; read_end_return,
// read_error_return). Nothing outside the buffer is read or written.
int32_t begin_write_internal(char* buffer, int32_t record_length, int32_t record_count, const char* format,
                             int32_t format_length, int32_t flags);
int32_t begin_read_internal(const char* buffer, int32_t record_length, int32_t record_count,
                            const char* format, int32_t format_length, int32_t flags);

// Values of the variable repeat counts ('^') of a format, from position 0 on.
int32_t set_repeat_values(const int32_t* values, int32_t count);
inline int32_t set_repeat_values(int32_t value) { return set_repeat_values(&value, 1); }

int32_t end_statement();

// OPEN: each text specifier is a pointer and a length (null when absent); RECL, BLOCKSIZE
// and IOFOCUS point at 4-byte integers. flags non-zero: error return.
struct OpenText {
  const char* text = nullptr;
  int32_t length = 0;
};
int32_t open_unit(int32_t unit, OpenText file, OpenText status, OpenText access, OpenText form,
                  const int32_t* recl, OpenText blank, OpenText position, OpenText action,
                  OpenText delim, OpenText pad, const int32_t* blocksize,
                  OpenText carriagecontrol, const int32_t* iofocus, OpenText mode,
                  OpenText share, OpenText title, int32_t flags);
// The common case: a file name and nothing else.
int32_t open_unit(int32_t unit, const char* file_name, int32_t length);

// CLOSE, REWIND, BACKSPACE, ENDFILE and INQUIRE name a unit number (-32767 to 32767) and
// take flags whose bit 0 asks for error return, as OPEN does. See docs/file-control.md.
constexpr int32_t unit_error_return = 1;

// CLOSE: status 'KEEP' or 'DELETE' (null when absent: 'DELETE' for a scratch file, else
// 'KEEP'). The buffer is written out, the file closed (and deleted when asked or scratch) and
// the number is free again. An unconnected unit, or one connected to the console, is left to
// the console: nothing is closed.
int32_t close_unit(int32_t unit, OpenText status, int32_t flags);
// REWIND: back to the start of the file. BACKSPACE: back to the start of the record before.
// ENDFILE: the file ends at the current position. On the console and devices they do nothing.
int32_t rewind_unit(int32_t unit, int32_t flags);
int32_t backspace_unit(int32_t unit, int32_t flags);
int32_t endfile_unit(int32_t unit, int32_t flags);

// The answers of INQUIRE. Texts are upper case as OPEN takes them; "UNDEFINED" where a
// property has no value (the unit or file is not connected, or the property does not apply
// to its form), "UNKNOWN" where a yes-or-no question cannot be answered.
struct InquireResult {
  bool exist = false;   // the unit number is valid / the file or device exists
  bool opened = false;  // connected
  int32_t number = -1;  // the unit number of the connection, -1 when not connected
  bool named = false;
  std::string name;     // the file name as connected ("CON" for the console), or as given
  std::string_view access = "UNDEFINED";      // SEQUENTIAL, DIRECT
  std::string_view sequential = "UNKNOWN";    // YES, NO
  std::string_view direct = "UNKNOWN";        // YES, NO
  std::string_view form = "UNDEFINED";        // FORMATTED, UNFORMATTED, BINARY
  std::string_view formatted = "UNKNOWN";     // YES, NO
  std::string_view unformatted = "UNKNOWN";   // YES, NO
  int32_t recl = 0;                           // record length as OPEN gave it; 0: undefined
  int32_t nextrec = 0;                        // direct access: the next record; 0: undefined
  std::string_view blank = "UNDEFINED";       // NULL, ZERO
  std::string_view position = "UNDEFINED";    // REWIND, APPEND, ASIS
  std::string_view action = "UNDEFINED";      // READ, WRITE, READWRITE
  std::string_view read = "UNKNOWN";          // YES, NO
  std::string_view write = "UNKNOWN";         // YES, NO
  std::string_view readwrite = "UNKNOWN";     // YES, NO
  std::string_view delim = "UNDEFINED";       // NONE, APOSTROPHE, QUOTE
  std::string_view pad = "UNDEFINED";         // YES, NO
  std::string_view carriagecontrol = "UNKNOWN";  // CLASSIC, LIST
  int32_t blocksize = 0;                      // bytes of the unit's buffer; 0: undefined
  std::string_view mode = "UNDEFINED";        // as ACTION
  std::string_view share = "UNDEFINED";       // DENYNONE, DENYRD, DENYWR, DENYRW
};
// INQUIRE by unit, and by file name (found as OPEN finds it: the name as given, blanks around
// it removed, relative to the current directory; a file connected under another name is
// recognised as the same file). The result is filled in even when the call fails.
int32_t inquire_unit(int32_t unit, InquireResult& result, int32_t flags);
int32_t inquire_file(const char* name, int32_t length, InquireResult& result, int32_t flags);

// Where the last failure that a call gave back under error return came from (the failures
// of this thread): the code the call returned (the error's number, -1 for end of file, -2
// for end of record; 0 when none was given back yet), the statement as the report labels it,
// the unit as the report names it, and, for an input statement that had begun to read, the
// record counted from the statement's first record (1) and the column in that record (1 is
// the first character): for a field of a format the field's first column, for a
// list-directed value the column after the last character the reader took. record and column
// are 0 where they are not told (output, OPEN and the file statements, a failure before the
// first item was read, unformatted records). See docs/failures.md.
struct FailureLocation {
  int32_t number = 0;
  std::string_view label;  // READ, WRITE, OPEN, CLOSE, INQUIRE, REWIND, BACKSPACE, ENDFILE
  std::string unit_name;
  int64_t record = 0;
  int64_t column = 0;
};
FailureLocation last_failure();

// The one-line message of a run-time error, as its report shows it after "- ": for a number
// a call with error return gave back (-1, end of file, gives the message of 6501; -2, end of
// record, that of 6510), or for any number of the reference. 0 gives an empty text; a number
// recio does not raise gives "run-time error".
std::string_view error_message(int32_t code);

}  // namespace recio

// ---- The numeric environment of the programs ----
//
// Reals are 4-byte values computed with double-precision intermediates: an expression is
// written in double and rounded when it is stored into a float. Integers are 4-byte values
// whose arithmetic wraps (use wrapping_add and friends where a sum may overflow).

#include <cstddef>

namespace recio {

// x ** y by the math library's power routine; its domain and range errors end the program
// with the math report of "**".
double real_power(double x, double y);

// The cosine of an angle in degrees; 0, 90, 180 and 270 (after the remainder by 360) are
// exact.
double degree_cosine(float degrees);

// Truncation toward zero to 64 bits, whose low 32 bits are the result; a value that is not
// a number or lies beyond the 64-bit range is an invalid operation.
int32_t real_to_integer(double value);

inline int32_t wrapping_add(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t wrapping_subtract(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// An index outside an array's bounds ends the program with its report.
[[noreturn]] void index_outside_bounds();

// A statically sized array indexed from 1.
template <typename T, int32_t N>
struct Array {
  T elements[static_cast<std::size_t>(N)] = {};
  T& operator()(int32_t i) {
    if (i < 1 || i > N) index_outside_bounds();
    return elements[i - 1];
  }
  static constexpr int32_t size() { return N; }
};

// A matrix stored column by column, indexed from 1.
template <typename T, int32_t Rows, int32_t Columns>
struct Matrix {
  T elements[static_cast<std::size_t>(Rows) * static_cast<std::size_t>(Columns)] = {};
  T& operator()(int32_t i, int32_t j) {
    if (i < 1 || i > Rows || j < 1 || j > Columns) index_outside_bounds();
    return elements[(j - 1) * Rows + (i - 1)];
  }
  static constexpr int32_t rows() { return Rows; }
  static constexpr int32_t columns() { return Columns; }
};

// An integer array allocated at run time with bounds 1..n.
struct IntegerArray {
  int32_t lower_bound = 1;
  int32_t extent = 0;
  int32_t element_size = 4;
  int32_t* storage = nullptr;
  bool allocated = false;

  int32_t& operator()(int32_t i) {
    if (!allocated || i < 1 || i > extent) index_outside_bounds();
    return storage[i - 1];
  }
};

// Bounds 1..n, empty for n <= 0; 6316 when already allocated, 6772 when storage cannot be
// had. The contents are not set. The storage lives until the process ends.
void allocate_integer_array(IntegerArray& array, int32_t n);

}  // namespace recio
