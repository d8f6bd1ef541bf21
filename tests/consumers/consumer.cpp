// A program written outside recio's tree, built by each project of this folder: a text and
// an integer list-directed, a record under a format, and a product whose rounding shows
// whether the arithmetic contract came with the library target.

// Both public headers, so that the consumers' strict warnings cover them.
#include <recio/recio.h>
#include <recio/statements.h>

namespace {

// (1 + 2^-30)(1 - 2^-30) - 1 is -2^-60 exactly; rounded before the subtraction, as the
// contract demands, the product is 1 and the difference 0. A fused multiply-add keeps -2^-60.
volatile double a = 1.0 + 0x1p-30;
volatile double b = 1.0 - 0x1p-30;
volatile double c = 1.0;

}  // namespace

int program_main() {
  recio::begin_write(recio::default_output_unit, nullptr, 0, nullptr, 0, 0);
  recio::put_text("consumer", 8);
  recio::put_integer(42);
  recio::end_statement();

  recio::begin_write(recio::default_output_unit, "(1X,I3,F7.2)", -1, nullptr, 0, 0);
  recio::put_integer(7);
  recio::put_real(2.5f);
  recio::end_statement();

  const double difference = a * b - c;
  recio::begin_write(recio::default_output_unit, nullptr, 0, nullptr, 0, 0);
  recio::put_double(difference);
  recio::end_statement();
  return 0;
}
