// A statement object given an item after its end: the item call has no statement, which is
// a run-time error, not an item lost or put into another statement.

#include "recio/statements.h"

using namespace recio;

int program_main() {
  Write w(default_unit);
  w << 1;
  w.end();
  w << 2;
  return 0;
}
