// The one-line message of every run-time error number, and when each is raised.

#include <algorithm>
#include <array>
#include <span>

#include "recio/recio.h"
#include "recio/rt/run_time_error.h"

namespace recio {
namespace {

// Sorted by number, each number once (checked below); error_message searches it. Each row:
// the number, the one-line message of its report, and when the error is raised (the kind of
// call first); the error reference of the documentation is generated from these rows.
constexpr std::array file_errors = std::to_array<ErrorDescription>({
    {6100, "integer too large for its range",
     "input: list-directed input of an integer or a repeat count above its range (decimal above "
     "2147483647; based above 4294967295, or above 2147483647 in base 10)"},
    {6101, "invalid integer",
     "input: an integer or repeat count text that is not an integer (a point, an exponent, a sign "
     "after the first character, a letter), or a digit its base does not have"},
    {6102, "real too large for an 8-byte real",
     "input: a real whose magnitude lies beyond the 8-byte range (1E400)"},
    {6103, "invalid real",
     "input: a real text without the real form (1Q2, 1.5.2, a lone sign or point)"},
    {6104, "real too large for a 4-byte real",
     "input: a real for a 4-byte item beyond the largest 4-byte real (1E39, 3.4028235E+38)"},
    {6200, "list-directed or formatted statement on a binary or unformatted unit",
     "a statement: a list-directed or formatted statement on a unit connected FORM='BINARY' or "
     "'UNFORMATTED'"},
    {6202, "device connected with an access or form it does not allow",
     "open_unit: a device name connected other than sequential formatted or sequential binary"},
    {6205, "format descriptor does not fit a character item",
     "output and input: a character item meets a descriptor other than A, G, Z, O or B, or no "
     "data descriptor at all"},
    {6206, "format descriptor does not fit a real item",
     "output and input: a real or complex item meets a descriptor other than F, E, D, G, EN, ES, "
     "A, Z, O or B, or no data descriptor at all"},
    {6207, "format descriptor does not fit an integer item",
     "output and input: an integer item meets a descriptor other than I, G, A, Z, O or B (or Q "
     "on input), or no data descriptor at all"},
    {6208, "format descriptor does not fit a logical item",
     "output and input: a logical item meets a descriptor other than L, G, A, Z, O or B, or no "
     "data descriptor at all"},
    {6209, "unit reconnected to its own file with another kind of access or form",
     "open_unit: a unit connected again to its own file with another ACCESS or FORM"},
    {6211, "IOFOCUS is not available on this console",
     "open_unit: IOFOCUS given (there is no windowed console)"},
    {6213, "TITLE is not available on this console",
     "open_unit: TITLE given (there is no windowed console)"},
    {6301, "a scratch file cannot be given a name",
     "open_unit: FILE= given together with STATUS='SCRATCH'"},
    {6302, "second number sign in a based integer",
     "input: a second number sign in a based integer (16#1#2)"},
    {6303, "base of an integer outside 2 to 36",
     "input: the base of a based integer outside 2 to 36 (1#1, 37#1)"},
    {6304, "STATUS is not OLD, NEW, SCRATCH, REPLACE or UNKNOWN",
     "open_unit: a STATUS= value that is no keyword of STATUS"},
    {6305, "MODE is not READ, READWRITE or WRITE",
     "open_unit: a MODE= value that is no keyword of MODE"},
    {6306, "ACCESS is not SEQUENTIAL, DIRECT or APPEND",
     "open_unit: an ACCESS= value that is no keyword of ACCESS"},
    {6307, "BLANK is not NULL or ZERO",
     "open_unit: a BLANK= value that is no keyword of BLANK"},
    {6308, "FORM is not FORMATTED, UNFORMATTED or BINARY",
     "open_unit: a FORM= value that is no keyword of FORM"},
    {6309, "SHARE is not DENYNONE, COMPAT, DENYRD, DENYWR or DENYRW",
     "open_unit: a SHARE= value that is no keyword of SHARE"},
    {6311, "direct access needs a record length (RECL)",
     "open_unit: ACCESS='DIRECT' without RECL="},
    {6314, "unit number outside -32767 to 32767",
     "a statement: a unit designator that is neither unit * of its direction nor -32767 to "
     "32767"},
    {6315, "record length (RECL) below 1",
     "open_unit: RECL= below 1"},
    {6316, "array is already allocated",
     "allocate_integer_array on an array that is already allocated"},
    {6404, "scratch file cannot be deleted: access denied",
     "the end of the run: a STATUS='SCRATCH' file cannot be deleted for lack of "
     "access"},
    {6405, "unit is already at its end of file",
     "a statement: a statement on a unit that an earlier statement left at its end of file"},
    {6407, "typed line longer than 130 characters",
     "input: a line typed at a terminal longer than 130 characters"},
    {6412, "file cannot be opened: invalid name or arguments",
     "open_unit: the file cannot be opened because its name or the arguments are invalid; "
     "the report says what when it knows (a directory, a name too long, a path through a "
     "file, or the system's reason)"},
    {6413, "file is already connected to another unit",
     "open_unit: the file is already connected to another unit"},
    {6414, "file cannot be opened: access denied or file in use",
     "open_unit: the file cannot be opened: access denied, or in use under a SHARE= that "
     "excludes us, or on a read-only file system (the report says so)"},
    {6415, "file cannot be created: it exists already",
     "open_unit: STATUS='NEW' (or 'SCRATCH') for a file that exists, or a name that is a "
     "link to a missing file (the report says so)"},
    {6416, "file not found",
     "open_unit: STATUS='OLD' (or an input statement on an unconnected unit) for a file that "
     "does not exist"},
    {6417, "file cannot be opened: too many open files",
     "open_unit: the process has too many open files"},
    {6418, "no free unit: all 61 units are connected",
     "open_unit: all 61 slots of the unit table are taken"},
    {6421, "write refused: access denied or region locked",
     "output, or an input statement or the end of the run writing out a file buffer: the "
     "write is refused (access denied, a locked region, or a unit not open for writing); an "
     "output statement on a file connected for reading only, or on a file where a failed "
     "write left part of a record that cannot be cut off (until REWIND, BACKSPACE, ENDFILE "
     "or CLOSE); the report says which"},
    {6422, "write failed: the disk is full",
     "output, or an input statement or the end of the run writing out a file buffer: there is "
     "no room (the disk is full, the disk quota is used up, or the file has reached the size "
     "limit of the process); the report says which"},
    {6423, "output record longer than 16777216 characters",
     "output: one output record would grow beyond 16777216 characters"},
    {6424, "write failed",
     "output, or an input statement or the end of the run writing out a file buffer: a write "
     "fails for any other cause (the reader of a pipe has gone, an input/output error of the "
     "device); close_unit and the end of the run: closing a file that stays fails; the "
     "report gives the system's reason"},
    {6425, "file position cannot be set or the file cannot be cut there",
     "output: the first output statement after input on a sequential file cannot move the "
     "file to where writing begins, or cannot cut it there; the report gives the system's "
     "reason"},
    {6430, "STATUS of CLOSE is neither KEEP nor DELETE",
     "close_unit: a STATUS= value other than KEEP or DELETE"},
    {6431, "a scratch file cannot be kept",
     "close_unit: STATUS='KEEP' for a unit connected with STATUS='SCRATCH' (the unit stays "
     "connected)"},
    {6432, "file cannot be deleted: access denied",
     "close_unit: STATUS='DELETE' and the file cannot be deleted for lack of access (it is "
     "closed)"},
    {6433, "file cannot be positioned",
     "rewind_unit, backspace_unit, endfile_unit: the file cannot be moved to a position (a pipe "
     "or a terminal connected by its path); the report gives the system's reason"},
    {6434, "BACKSPACE needs to read the file: it is connected for writing only",
     "backspace_unit: a unit connected with ACTION='WRITE' and not at the start of its file"},
    {6435, "ENDFILE on a file connected for reading only",
     "endfile_unit: a unit connected with ACTION='READ' (or a file that allows only reading)"},
    {6436, "file cannot be cut at its position",
     "endfile_unit: the operating system refuses to cut the file at the current position; the "
     "report gives the system's reason"},
    {6437, "BACKSPACE on a unit whose records have no line ends",
     "backspace_unit: a unit connected for direct access, or sequential with FORM='BINARY'"},
    {6438, "ENDFILE on a direct-access unit",
     "endfile_unit: a unit connected with ACCESS='DIRECT'"},
    {6439, "unit is in use by the statement in progress",
     "close_unit, rewind_unit, backspace_unit, endfile_unit, open_unit: called between the calls "
     "of a READ or WRITE on the same unit number"},
    {6440, "file cannot be looked at",
     "inquire_file: the name cannot be looked up for a reason other than that no such file "
     "exists (a directory on the path that may not be searched, a name too long)"},
    {6441, "record number out of range",
     "begin_write_record, begin_read_record and their unformatted forms: a record number of 0 "
     "or below; a direct-access statement that names no record after record 2147483647"},
    {6442, "list-directed statement on a direct-access unit",
     "a statement: a list-directed READ or WRITE on a unit connected ACCESS='DIRECT', "
     "FORM='FORMATTED' (its records have a fixed length; a format is needed)"},
    {6443, "output record longer than the record length",
     "a statement: a record written to a direct-access unit holds more than RECL characters or "
     "bytes; the record keeps its first RECL and nothing reaches the record after it"},
    {6444, "unformatted statement on a formatted unit",
     "a statement: an unformatted READ or WRITE on the console, a device, or a unit connected "
     "FORM='FORMATTED'"},
    {6445, "record number given for a sequential unit",
     "a statement: a READ or WRITE that names a record on a unit not connected ACCESS='DIRECT'"},
    {6446, "unformatted record longer than 2147483647 bytes",
     "output: the items of an unformatted WRITE add up to more bytes than a record's 4-byte "
     "length marker can count"},
    {6447, "byte transfer in a formatted or list-directed statement",
     "put_bytes, get_bytes: called in a statement begun with a format or list-directed"},
    {6448, "output bytes with no place to take them from",
     "put_bytes: a null pointer with a count above 0"},
    {6500, "read failed",
     "input: reading the file or standard input fails; backspace_unit: reading the file back "
     "fails (the report gives the system's reason), or the file ends before the unit's position "
     "because another process cut it shorter (the report says so)"},
    {6501, "end of file",
     "input: the input ends before the statement's items are read (also an empty file, and a line "
     "typed as Ctrl-Z then Enter)"},
    {6502, "repeat count not positive, or an asterisk without a count",
     "input: a repeat count of 0, or an asterisk without a count before it (0*5, *5)"},
    {6503, "second repeat count before the repeated value",
     "input: a second repeat count before the repeated value (2*3*4)"},
    {6504, "quoted or parenthesized value given to a number",
     "input: a quoted or parenthesized value given to an integer or real item"},
    {6509, "format literal in an input statement",
     "input: a format of an input statement reaches a literal"},
    {6510, "end of record",
     "input: a field of a non-advancing statement (ADVANCE='NO') under a format reaches past the "
     "end of its record; with read_record_return or read_error_return the call returns -2"},
    {6511, "value longer than 520 characters",
     "input: one list-directed value longer than 520 characters"},
    {6512, "input record shorter than its fields (PAD='NO')",
     "input: under a format, a field reaches past the end of its record on a unit connected "
     "PAD='NO'"},
    {6513, "logical value is not T or F",
     "input: a logical value or L field whose first character after blanks and a point is not T "
     "or F"},
    {6514, "character that is not a digit of the field's base (Z, O or B)",
     "input: a Z, O or B field holds a character that is not a digit of its base (a sign too)"},
    {6515, "value of a Z, O or B field too large for its item",
     "input: a Z, O or B field whose value has more bits than its item"},
    {6516, "input record longer than 16777216 characters",
     "input: a formatted input statement on a unit meets a record longer than 16777216 "
     "characters; with error return the rest of the record is skipped"},
    {6517, "complex value is not a parenthesized pair of reals",
     "input: a list-directed complex value without parentheses, or without exactly one comma "
     "between two reals"},
    {6518, "quoted or parenthesized value given to a logical item",
     "input: a list-directed quoted or parenthesized value for a logical item"},
    {6519, "parenthesized value given to a character item",
     "input: a list-directed parenthesized value for a character item"},
    {6520, "internal file overflow: no record left to write",
     "output: a statement on an internal file ends a record after its last record"},
    {6521, "record longer than the internal file's record length",
     "output: a record of a statement on an internal file is longer than its record length"},
    {6522, "internal file with a record length below 1 or a negative number of records",
     "begin_write_internal, begin_read_internal: a null buffer, a record length below 1 or a "
     "negative record count"},
    {6523, "record too short for the items",
     "input: an unformatted READ asks for more bytes than are left in its record (a sequential "
     "unformatted record, or the RECL bytes of a direct-access record)"},
    {6524, "length markers of an unformatted record disagree",
     "input, backspace_unit: the 4-byte count before a sequential unformatted record differs "
     "from the one after it (the file is not an unformatted file, or it is damaged)"},
    {6525, "length marker points past the end of the file",
     "input, backspace_unit: a sequential unformatted record's 4-byte count runs beyond the end "
     "(or the start) of the file, or the file ends within a length marker"},
    {6526, "direct-access record never written",
     "input: a record of a direct-access formatted unit that lies whole in the file does not end "
     "in CR LF: a record between those written beyond the end of the file, or a file written "
     "with another RECL"},
    {6600, "array index outside its bounds",
     "an index outside the bounds of an Array, Matrix or IntegerArray"},
    {6601, "data item with no statement begun",
     "a put_* or get_* call with no statement begun (before any begin call, or after the "
     "statement's end_statement)"},
    {6602, "end of statement with no statement begun",
     "end_statement with no statement begun, or a second end_statement for one statement"},
    {6603, "program ended with a statement begun and not ended",
     "the end of the run: the main routine returned between a begin call and its "
     "end_statement (the statement's items are not written)"},
    {6604, "input item in an output statement",
     "a get_* call in a statement begun with begin_write"},
    {6605, "output item in an input statement",
     "a put_* call in a statement begun with begin_read"},
    {6606, "input item with no place to store its value",
     "a get_* call whose target pointer is null (get_text with a null target and a length "
     "above 0 is refused too)"},
    {6701, "no unique name can be made for a scratch file",
     "open_unit: no unused name can be made for a STATUS='SCRATCH' file"},
    {6772, "storage cannot be obtained",
     "allocate_integer_array, the buffer of open_unit (BLOCKSIZE=), or a statement call: the "
     "storage for its work (a copy of a text item, a long record) cannot be obtained"},
    {6793, "POSITION is not ASIS, REWIND or APPEND",
     "open_unit: a POSITION= value that is no keyword of POSITION"},
    {6794, "ACTION is not READ, WRITE or READWRITE",
     "open_unit: an ACTION= value that is no keyword of ACTION"},
    {6795, "DELIM given for an unformatted file",
     "open_unit: DELIM= given for a file that is not formatted"},
    {6796, "DELIM is not NONE, APOSTROPHE or QUOTE",
     "open_unit: a DELIM= value that is no keyword of DELIM"},
    {6797, "PAD given for an unformatted file",
     "open_unit: PAD= given for a file that is not formatted"},
    {6798, "PAD is not YES or NO",
     "open_unit: a PAD= value that is no keyword of PAD"},
    {6799, "CARRIAGECONTROL is not CLASSIC or LIST",
     "open_unit: a CARRIAGECONTROL= value that is no keyword of CARRIAGECONTROL"},
    {6800, "SIZE given with ADVANCE='YES'",
     "input: SIZE= given to a statement with ADVANCE='YES'"},
    {6971, "format: EN or ES with more fraction digits than width",
     "a format reaches ENw.d or ESw.d with d greater than w"},
    {6972, "format: EN or ES with no exponent digits",
     "a format reaches ENw.dE0 or ESw.dE0"},
    {6980, "format: a required number is missing",
     "a format reaches a descriptor without a number it requires ((I), (F7.), (E9.2E))"},
    {6981, "format does not begin with an opening parenthesis",
     "a format that does not begin with an opening parenthesis (I3)"},
    {6982, "format: sign and number not followed by P, or a position of 0",
     "a format reaches a sign and number not followed by P, or T, TL or TR with 0"},
    {6983, "format: repeat count before something that takes none",
     "a format reaches a repeat count before a literal, T, S, a colon, $, a closing parenthesis "
     "or a comma ((3'ab'))"},
    {6984, "format: H or P without its number",
     "a format reaches H or P without its number ((H))"},
    {6986, "format: groups nested deeper than 16 levels",
     "a format reaches a group nested 17 levels deep"},
    {6987, "format: point missing after the width",
     "a format reaches F, E, D, G, EN or ES without the point after its width ((F7))"},
    {6988, "format ends too early",
     "a format whose text ends before its closing parenthesis or inside a literal (('abc))"},
    {6989, "format: character that cannot stand there",
     "a format reaches a character that cannot stand where it is ((I3,K5), two commas in a row)"},
    {6990, "format: minimum digits greater than the width",
     "a format reaches Iw.m, Zw.m, Ow.m or Bw.m with m greater than w ((I3.4))"},
    {6991, "format: number greater than 2147483647",
     "a format reaches a number greater than 2147483647"},
    {6999, "ADVANCE is not YES or NO",
     "a statement: an ADVANCE= value other than YES or NO"},
});

// The numbers shown with the letter M: floating-point traps and math-library errors.
constexpr std::array math_errors = std::to_array<ErrorDescription>({
    {6101, "floating-point error: invalid",
     "an invalid operation traps (0.0/0.0, the square root of a negative number, a real to "
     "integer conversion out of range)"},
    {6102, "floating-point error: denormal",
     "a denormal operand traps (not armed: never raised)"},
    {6103, "floating-point error: divide by zero",
     "a division of a non-zero value by zero traps"},
    {6104, "floating-point error: overflow",
     "an overflow traps, also where a result is stored into a 4-byte real"},
    {6105, "floating-point error: underflow",
     "an underflow traps (not armed: never raised)"},
    {6106, "floating-point error: inexact",
     "an inexact result traps (not armed: never raised)"},
    {6108, "floating-point error: square root",
     "the square root of a negative number traps as its own cause (not raised on this platform)"},
    {6110, "floating-point error: stack overflow",
     "the floating-point unit's operand stack overflows (not raised on this platform)"},
    {6111, "floating-point error: stack underflow",
     "the floating-point unit's operand stack underflows (not raised on this platform)"},
    // The math-library errors: the report names the routine (** for real_power, mod and cos
    // for the degree cosine) in place of ROUTINE.
    {6201, "ROUTINE: DOMAIN error",
     "real_power (**) or degree_cosine (mod, cos) signals a domain error"},
    {6202, "ROUTINE: SING error",
     "real_power (**) or degree_cosine (mod, cos) signals a singularity"},
    {6203, "ROUTINE: OVERFLOW error",
     "real_power (**) or degree_cosine (mod, cos) signals an overflow"},
});

// find_message searches by number: each table ascends, every number once.
constexpr bool ascending_numbers(std::span<const ErrorDescription> table) {
  // Looks for the first neighbouring pair whose left number is greater than or equal to the right
  // one; reaching the end means there is none. Checking neighbours is enough, because if each
  // number is below the next, the whole table ascends. The comparison has to include equality:
  // 6101 followed by 6101 is found and fails the table, where a plain greater-than would let the
  // duplicate pass. A swapped pair such as 6103 before 6102 is found as well. A table of no rows
  // or one row has no pair and passes.
  return std::ranges::adjacent_find(table, std::ranges::greater_equal{}, &ErrorDescription::number) ==
         table.end();
}
// Evaluated while compiling, so a row put in the wrong place stops the build instead of making a
// lookup miss at run time. The tables are checked separately because they are separate number
// spaces: 6101 to 6104 and 6202 stand in both with different meanings, so a single merged table
// could not pass. Only the numbers are checked. A row with an empty message would compile, and
// error_message would then answer with its general text as if the row were absent.
static_assert(ascending_numbers(file_errors) && ascending_numbers(math_errors),
              "the error tables are sorted by number, without repeats");

// Finds the message of a number in one table by binary search, or gives an empty view when the
// table has no such row. The search relies on the ascending order asserted above; in an unsorted
// table it could miss a row that is there. Taking a span lets the two arrays, which differ in
// length and so in type, share this one function. The view returned refers to text that lasts as
// long as the program, so callers may keep it.
std::string_view find_message(std::span<const ErrorDescription> table, int32_t number) {
  // Gives the first row whose number is not below the one wanted, which need not be an exact
  // match. In file_errors, 6104 lands on its own row, 6105 lands on the row of 6200 because
  // nothing lies between 6104 and 6200, and 7000 lands on the end because the last row is 6999.
  // The comparison takes the row first and the number second, the order in which lower_bound calls
  // it; the two types differ, so the parameters cannot be exchanged.
  auto found = std::lower_bound(table.begin(), table.end(), number,
                                [](const ErrorDescription& m, int32_t n) { return m.number < n; });
  // The test against the end has to come first, since there is no row there to read: this is the
  // case of 7000. The test for equality then turns away a near miss, such as 6105 landing on 6200,
  // which would otherwise be reported with the message of another error. The empty view is the
  // sign for "not found" that error_message tests.
  return found != table.end() && found->number == number ? found->message : std::string_view{};
}

}  // namespace

// Gives the message of an error number from the table that math selects. The flag is part of the
// error's identity: 6101 is "invalid integer" without it and "floating-point error: invalid" with
// it, so a caller that drops the flag gets a plausible but wrong text. The result is never empty,
// not even for 0; the form with one argument handles 0 by itself. The math-library messages come
// back as they stand in the table, with the word ROUTINE still in them, so putting in the
// routine's name is left to the caller.
std::string_view error_message(int32_t number, bool math) {
  // Only the selected table is searched, and a miss in one does not go on to the other. 6105 is an
  // underflow in math_errors but has no row in file_errors, so with math false it counts as
  // unknown; 6416 is the reverse case. Falling through to the other table would give a number the
  // meaning of an unrelated error.
  std::string_view text = math ? find_message(math_errors, number) : find_message(file_errors, number);
  // A number without a row still gets a text that can be printed, so a report need not handle a
  // missing message. For example, 6105 with math false gives "run-time error". The fallback is a
  // view of a string literal, which outlives the call just as the table's texts do.
  return text.empty() ? std::string_view{"run-time error"} : text;
}

// Gives a whole table for callers that walk the rows, for example to list each error with the
// description of when it is raised, which error_message does not return. The rows come in
// ascending order of number. The span is a read-only view of the constant array, with no copy
// made, and stays valid for the life of the program.
std::span<const ErrorDescription> error_table(bool math) {
  // Written as two returns because the two arrays have different lengths and are therefore
  // different types: a conditional expression over them would have no common type to give. Each
  // return converts its own array to a span.
  if (math) return math_errors;
  // The array stands at namespace scope, so the span refers to storage that remains after the
  // return. A local copy of the table here would leave the caller with a dangling span.
  return file_errors;
}

// Gives the message for a result code rather than a table number: 0 for success, -1 for the end of
// the file, -2 for the end of a record, and otherwise an error number of file_errors. The two
// negative codes are translated to their rows first, since no table holds negative numbers. Math
// errors cannot be asked for here, because a code carries no flag to tell them apart: 6103 gives
// "invalid real", not "divide by zero". For those, call the form with two arguments.
std::string_view error_message(int32_t code) {
  // Success has to be taken out before the lookup. No row has the number 0, so the form with two
  // arguments would answer "run-time error" for a call that went well. An empty result here
  // therefore means that there was no error, and as that form never returns an empty text, it
  // means nothing else.
  if (code == 0) return {};
  // The end of the file has both a code and a number: -1 gives the same "end of file" text as
  // 6501. Without this line, -1 would be looked up as it is, find no row and give the general
  // text.
  if (code == -1) return error_message(6501, false);
  // The same for the end of a record, the -2 that the row of 6510 describes for a non-advancing
  // read. If the row of 6501 or 6510 were removed or renumbered, the tables would still compile,
  // but these two codes would fall back to "run-time error", so the numbers here must change
  // together with the table.
  if (code == -2) return error_message(6510, false);
  // Other codes are looked up unchanged: 6416 gives "file not found", while 7000 or a negative
  // code such as -3 has no row and gives "run-time error". The false is written out because it
  // both selects file_errors and picks the overload with two arguments; without it, this function
  // would call itself without end.
  return error_message(code, false);
}

}  // namespace recio
