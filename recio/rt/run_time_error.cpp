/*
 * Builds the text of a run-time error report, writes it to standard error and, when asked, ends
 * the program. Raising an error writes the report and then ends with status 1; writing alone
 * returns to its caller, as the trap handler needs. Both go through format_report, which frames
 * the message with the table row picked by the label. That table is constant, so calls share no
 * changing state.
 */
#include "recio/rt/run_time_error.h"

#include <array>
#include <cstring>

#include "recio/edit/integer_digits.h"
#include "recio/platform/descriptors.h"
#include "recio/rt/termination.h"

namespace recio {
namespace {

struct LabelText {
  ErrorLabel label;
  std::string_view text;
  bool names_unit;  // a statement label: the unit's name and ")" follow
};

// Indexed by ErrorLabel: a row per label, in the enum's order. Each row names its label so
// that the check below can hold it to its place.
constexpr std::array<LabelText, static_cast<size_t>(ErrorLabel::count)> label_texts{{
    {ErrorLabel::generic, "\r\n- ", false},
    {ErrorLabel::close, ": CLOSE(", true},
    {ErrorLabel::write, ": WRITE(", true},
    {ErrorLabel::endfile, ": ENDFILE(", true},
    {ErrorLabel::inquire, ": INQUIRE(", true},
    {ErrorLabel::locking, ": LOCKING(", true},
    {ErrorLabel::open, ": OPEN(", true},
    {ErrorLabel::read, ": READ(", true},
    {ErrorLabel::rewind, ": REWIND(", true},
    {ErrorLabel::backspace, ": BACKSPACE(", true},
    {ErrorLabel::eof, ": EOF(", true},
    {ErrorLabel::unnamed_statement, ": (", true},
    {ErrorLabel::debug, ": $DEBUG\r\n- ", false},
    {ErrorLabel::allocate, ": ALLOCATE\r\n- ", false},
    {ErrorLabel::deallocate, ": DEALLOCATE\r\n- ", false},
    {ErrorLabel::beginthread, ": BEGINTHREAD\r\n- ", false},
    {ErrorLabel::math, ": MATH\r\n- ", false},
}};

constexpr bool every_label_at_its_row() {
  for (size_t i = 0; i < label_texts.size(); ++i)
    if (static_cast<size_t>(label_texts[i].label) != i) return false;
  return true;
}
// A row left out would leave a zeroed last row, whose label reads as generic (0), so the build
// fails here too.
static_assert(every_label_at_its_row(), "label_texts holds one row per ErrorLabel, in the enum's order");

// Appends to a caller's buffer of report_capacity bytes and cuts off what does not fit. length_
// never passes the capacity, so the subtraction for the room cannot wrap. No terminating null is
// written; the length alone marks the end.
class ReportText {
 public:
  explicit ReportText(char* out) : out_(out) {}
  void add(std::string_view text) {
    size_t room = static_cast<size_t>(report_capacity) - length_;
    size_t n = text.size() < room ? text.size() : room;
    std::memcpy(out_ + length_, text.data(), n);
    length_ += n;
  }
  void add_number(int32_t number) {
    char digits[integer_text_capacity];
    const int n = write_integer_digits(integer_magnitude(number), digits);
    if (number < 0) add("-");
    add(std::string_view(digits, static_cast<size_t>(n)));
  }
  int length() const { return static_cast<int>(length_); }

 private:
  char* out_;
  size_t length_ = 0;
};

}  // namespace

std::string_view statement_label_name(ErrorLabel label) {
  const LabelText& row = label_texts[static_cast<size_t>(label)];
  // ": NAME(": the name between the two marks.
  if (!row.names_unit) return {};
  // Drops the leading ": " and the final "(": ": READ(" has 7 characters, so 4 are taken from
  // position 2. The unnamed ": (" has 3 and gives an empty name. A row that names a unit needs at
  // least these 3, or the count would wrap.
  return row.text.substr(2, row.text.size() - 3);
}

int format_report(char* out, int32_t number, ErrorLabel label, std::string_view unit_name,
                  std::string_view message) {
  const bool math = label == ErrorLabel::math;
  if (message.empty()) message = error_message(number, math);
  const LabelText& label_text = label_texts[static_cast<size_t>(label)];
  ReportText report(out);
  report.add("\r\nrun-time error ");
  report.add(math ? "M" : "F");
  report.add_number(number);
  report.add(label_text.text);
  if (label_text.names_unit) {
    report.add(unit_name);
    // READ on unit "A" gives ": READ(A)" and then "- " before the message on the next line.
    // Without a message the dash is left out.
    report.add(message.empty() ? ")\r\n" : ")\r\n- ");
  }
  report.add(message);
  report.add("\r\n");
  return report.length();
}

void write_run_time_error_report(int32_t number, ErrorLabel label, std::string_view unit_name,
                                 std::string_view message) {
  char report[report_capacity];
  int length = format_report(report, number, label, unit_name, message);
  // A failing write of the report is ignored: there is nowhere left to tell it.
  platform::write_all(2, report, static_cast<size_t>(length));
}

void raise_run_time_error(int32_t number, ErrorLabel label, std::string_view unit_name,
                          std::string_view message) {
  write_run_time_error_report(number, label, unit_name, message);
  // Does not come back, so callers release what they hold before raising, as
  // allocate_integer_array does with its storage.
  end_program(1);
}

}  // namespace recio
