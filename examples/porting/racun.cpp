// racun: reads up to 40 items (a quantity and a unit price each) from stavke.dat, asks for a
// tax rate, prints a table of the items with their amounts and the totals, and writes each
// amount with and without tax to racun.dat. A port, statement by statement, of an older
// program; docs/porting.md tells the port step by step.

#include "recio/statements.h"

namespace {

using namespace recio;

constexpr int32_t capacity = 40;
constexpr int32_t items_unit = 10;
constexpr int32_t bill_unit = 20;

constexpr std::string_view header_format = "(' RB   KOL     CENA      IZNOS')";
constexpr std::string_view row_format = "(1X,I2,I6,F9.2,F11.2)";
constexpr std::string_view totals_format = "(' zbir',I4,F20.2/' porez',F23.2/' prosecna cena',F15.3)";
constexpr std::string_view bill_format = "(2F10.2)";

// The old program's variables: statically allocated, zero at start, indexed from 1.
int32_t n;
Array<int32_t, capacity> quantity;
Array<float, capacity> price;
Matrix<float, capacity, 2> amount;  // amount(i, 1) without tax, amount(i, 2) with tax
float rate;
float total;
int32_t total_quantity;
float tax;
float average;

// One record per item; the loop ends at the end of the file or when the arrays are full.
void read_items() {
  while (n < capacity) {
    Read item(items_unit, {.end_return = true});
    item >> quantity(n + 1) >> price(n + 1);
    if (item.end() == Status::end_of_file) return;
    n = n + 1;
  }
}

// Every expression is formed in double and rounded where it is stored into a 4-byte real;
// the quantity sum is a 4-byte integer that wraps.
void compute_and_print_rows() {
  total = 0.0f;
  total_quantity = 0;
  Write(default_unit, header_format).end();
  for (int32_t i = 1; i <= n; ++i) {
    amount(i, 1) = static_cast<float>(double{price(i)} * quantity(i));
    amount(i, 2) = static_cast<float>(double{amount(i, 1)} * (1.0 + double{rate} / 100.0));
    total = static_cast<float>(double{total} + amount(i, 1));
    total_quantity = wrapping_add(total_quantity, quantity(i));
    Write(default_unit, row_format) << i << quantity(i) << price(i) << amount(i, 1);
  }
}

}  // namespace

int program_main() {
  open(items_unit, "stavke.dat");
  open(bill_unit, "racun.dat");
  read_items();
  Write(default_unit) << "procitano stavki:" << n;
  Write(default_unit) << "uneti stopu poreza u procentima";
  Read(default_unit) >> rate;
  compute_and_print_rows();
  tax = static_cast<float>(double{total} * rate / 100.0);
  // No items, or quantities that add up to 0: the division traps and ends the program.
  average = static_cast<float>(double{total} / total_quantity);
  Write(default_unit, totals_format) << total_quantity << total << tax << average;
  // Row by row, as the old program's nested loop wrote them; << amount would go column by
  // column through all 40 rows.
  Write bill(bill_unit, bill_format);
  for (int32_t i = 1; i <= n; ++i) bill << amount(i, 1) << amount(i, 2);
  return 0;
}
