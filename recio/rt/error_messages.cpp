// The one-line message of every run-time error number.

#include <algorithm>
#include <array>

#include "recio/recio.h"
#include "recio/rt/run_time_error.h"

namespace recio {
namespace {

struct ErrorMessage {
  int32_t number;
  std::string_view text;
};

// Sorted by number; error_message searches it.
constexpr std::array file_errors = std::to_array<ErrorMessage>({
    {6100, "integer too large for its range"},
    {6101, "invalid integer"},
    {6102, "real too large for an 8-byte real"},
    {6103, "invalid real"},
    {6104, "real too large for a 4-byte real"},
    {6200, "list-directed or formatted statement on a binary or unformatted unit"},
    {6202, "device connected with an access or form it does not allow"},
    {6205, "format descriptor does not fit a character item"},
    {6206, "format descriptor does not fit a real item"},
    {6207, "format descriptor does not fit an integer item"},
    {6208, "format descriptor does not fit a logical item"},
    {6209, "unit reconnected to its own file with another kind of access or form"},
    {6211, "IOFOCUS is not available on this console"},
    {6213, "TITLE is not available on this console"},
    {6301, "a scratch file cannot be given a name"},
    {6302, "second number sign in a based integer"},
    {6303, "base of an integer outside 2 to 36"},
    {6304, "STATUS is not OLD, NEW, SCRATCH, REPLACE or UNKNOWN"},
    {6305, "MODE is not READ, READWRITE or WRITE"},
    {6306, "ACCESS is not SEQUENTIAL, DIRECT or APPEND"},
    {6307, "BLANK is not NULL or ZERO"},
    {6308, "FORM is not FORMATTED, UNFORMATTED or BINARY"},
    {6309, "SHARE is not DENYNONE, COMPAT, DENYRD, DENYWR or DENYRW"},
    {6311, "direct access needs a record length (RECL)"},
    {6314, "unit number outside -32767 to 32767"},
    {6315, "record length (RECL) below 1"},
    {6316, "array is already allocated"},
    {6404, "scratch file cannot be deleted: access denied"},
    {6405, "unit is already at its end of file"},
    {6407, "typed line longer than 130 characters"},
    {6412, "file cannot be opened: invalid name or arguments"},
    {6413, "file is already connected to another unit"},
    {6414, "file cannot be opened: access denied or file in use"},
    {6415, "file cannot be created: it exists already"},
    {6416, "file not found"},
    {6417, "file cannot be opened: too many open files"},
    {6418, "no free unit: all 61 units are connected"},
    {6421, "write refused: access denied or region locked"},
    {6422, "write failed: the disk is full"},
    {6423, "output record longer than 16777216 characters"},
    {6500, "read failed"},
    {6501, "end of file"},
    {6502, "repeat count not positive, or an asterisk without a count"},
    {6503, "second repeat count before the repeated value"},
    {6504, "quoted or parenthesized value given to a number"},
    {6509, "format literal in an input statement"},
    {6511, "value longer than 520 characters"},
    {6600, "array index outside its bounds"},
    {6701, "no unique name can be made for a scratch file"},
    {6772, "storage cannot be obtained"},
    {6793, "POSITION is not ASIS, REWIND or APPEND"},
    {6794, "ACTION is not READ, WRITE or READWRITE"},
    {6795, "DELIM given for an unformatted file"},
    {6796, "DELIM is not NONE, APOSTROPHE or QUOTE"},
    {6797, "PAD given for an unformatted file"},
    {6798, "PAD is not YES or NO"},
    {6799, "CARRIAGECONTROL is not CLASSIC or LIST"},
    {6800, "SIZE given with ADVANCE='YES'"},
    {6971, "format: EN or ES with more fraction digits than width"},
    {6972, "format: EN or ES with no exponent digits"},
    {6980, "format: a required number is missing"},
    {6981, "format does not begin with an opening parenthesis"},
    {6982, "format: sign and number not followed by P, or a position of 0"},
    {6983, "format: repeat count before something that takes none"},
    {6984, "format: H or P without its number"},
    {6986, "format: groups nested deeper than 16 levels"},
    {6987, "format: point missing after the width"},
    {6988, "format ends too early"},
    {6989, "format: character that cannot stand there"},
    {6990, "format: minimum digits greater than the width"},
    {6991, "format: number greater than 2147483647"},
    {6999, "ADVANCE is not YES or NO"},
});

constexpr std::array math_errors = std::to_array<ErrorMessage>({
    {6101, "floating-point error: invalid"},
    {6102, "floating-point error: denormal"},
    {6103, "floating-point error: divide by zero"},
    {6104, "floating-point error: overflow"},
    {6105, "floating-point error: underflow"},
    {6106, "floating-point error: inexact"},
    {6108, "floating-point error: square root"},
    {6110, "floating-point error: stack overflow"},
    {6111, "floating-point error: stack underflow"},
});

template <size_t N>
std::string_view find_message(const std::array<ErrorMessage, N>& table, int32_t number) {
  auto found = std::lower_bound(table.begin(), table.end(), number,
                                [](const ErrorMessage& m, int32_t n) { return m.number < n; });
  return found != table.end() && found->number == number ? found->text : std::string_view{};
}

}  // namespace

std::string_view error_message(int32_t number, bool math) {
  std::string_view text = math ? find_message(math_errors, number) : find_message(file_errors, number);
  return text.empty() ? std::string_view{"run-time error"} : text;
}

std::string_view error_message(int32_t code) {
  if (code == 0) return {};
  return error_message(code == -1 ? 6501 : code, false);
}

}  // namespace recio
