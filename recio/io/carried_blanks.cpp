/*
 * Keeps one blank count for all units; each carry replaces it, negatives becoming 0.
 */
#include "recio/io/carried_blanks.h"

namespace recio {
namespace {

int carried = 0;

}  // namespace

int take_carried_blanks() {
  const int blanks = carried;
  carried = 0;
  return blanks;
}

void carry_blanks(int blanks) { carried = blanks > 0 ? blanks : 0; }

}  // namespace recio
