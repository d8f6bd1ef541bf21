// An example written on recio: reads a count and that many values from the console, prints
// them as a table with their deviations from the mean, writes the same table to the file
// results.txt, and goes on with the values it has when the input ends early.
//
//     $ meanvalues
//     How many values (1 to 100)?
//     4
//     The values:
//     1.5 2.5
//     3 5
//       i   value  deviation
//       1    1.50     -1.500
//     ...

#include <recio/recio.h>

namespace {

constexpr int32_t most_values = 100;
constexpr int32_t results_unit = 20;

// The header's columns line up with the fields of row_format; the leading 1X of each record
// is the carriage control that the console does not show.
constexpr const char* header_format = "(1X,'  i   value  deviation')";
constexpr const char* row_format = "(1X,I3,F8.2,F11.3)";
constexpr const char* mean_format = "(1X,'mean',F7.2)";

recio::Array<float, most_values> values;

void say(const char* text, int32_t length) {
  recio::begin_write(recio::default_output_unit, nullptr, 0, nullptr, 0, 0);
  recio::put_text(text, length);
  recio::end_statement();
}

// Reads the count; false when the input ends before it.
bool read_count(int32_t& count) {
  recio::begin_read(recio::default_input_unit, nullptr, 0, nullptr, 0, nullptr,
                    recio::read_end_return);
  const int32_t status = recio::get_integer(&count);
  recio::end_statement();
  return status == 0;
}

// Reads up to count values, as many per line as the user types; returns how many it got
// before the input ended.
int32_t read_values(int32_t count) {
  recio::begin_read(recio::default_input_unit, nullptr, 0, nullptr, 0, nullptr,
                    recio::read_end_return);
  int32_t got = 0;
  while (got < count && recio::get_real(&values(got + 1)) == 0) ++got;
  recio::end_statement();
  return got;
}

// One formatted statement writes every row: the format ends after one row's three fields,
// so each further row starts a new record.
void write_table(int32_t unit, int32_t count, float mean) {
  recio::begin_write(unit, header_format, -1, nullptr, 0, 0);
  recio::end_statement();
  recio::begin_write(unit, row_format, -1, nullptr, 0, 0);
  for (int32_t i = 1; i <= count; ++i) {
    recio::put_integer(i);
    recio::put_real(values(i));
    // Computed in double, rounded when stored: the numeric habit of recio programs.
    const float deviation = static_cast<float>(double(values(i)) - mean);
    recio::put_real(deviation);
  }
  recio::end_statement();
  recio::begin_write(unit, mean_format, -1, nullptr, 0, 0);
  recio::put_real(mean);
  recio::end_statement();
}

}  // namespace

int program_main() {
  say("How many values (1 to 100)?", 27);
  int32_t count = 0;
  if (!read_count(count)) {
    say("No count given.", 15);
    return 1;
  }
  if (count < 1 || count > most_values) {
    say("The count must be 1 to 100.", 27);
    return 1;
  }

  say("The values:", 11);
  const int32_t got = read_values(count);
  if (got < count) {
    recio::begin_write(recio::default_output_unit, nullptr, 0, nullptr, 0, 0);
    recio::put_text("The input ended after", 21);
    recio::put_integer(got);
    recio::put_text(" values.", 8);
    recio::end_statement();
    if (got == 0) return 1;
  }

  double sum = 0.0;
  for (int32_t i = 1; i <= got; ++i) sum += values(i);
  const float mean = static_cast<float>(sum / got);

  recio::open_unit(results_unit, "results.txt", 11);
  write_table(recio::default_output_unit, got, mean);
  write_table(results_unit, got, mean);
  return 0;
}
