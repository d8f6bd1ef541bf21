// Uses of the typed statements that must not compile; MISUSE selects one. MISUSE 0 is the
// correct use beside them, which must compile, so that a failure of the others is theirs.

#include <array>
#include <cstddef>
#include <vector>

#include "recio/statements.h"

using namespace recio;

void misuse() {
  float x = 0.0f;
  (void)x;
#if MISUSE == 0
  Write(default_unit) << x << 1 << "text" << Logical(true);
  Read(default_unit) >> x;
#elif MISUSE == 1
  Write(default_unit) << true;  // bool: no kind; recio::Logical is the logical
#elif MISUSE == 2
  Write(default_unit) << 1L;  // long
#elif MISUSE == 3
  Write(default_unit) << sizeof(x);  // size_t
#elif MISUSE == 4
  Write(default_unit) << 1.0L;  // long double
#elif MISUSE == 5
  Write(default_unit) << 1u;  // unsigned
#elif MISUSE == 6
  Write(default_unit) << std::vector<long>{1};  // an array of a type with no kind
#elif MISUSE == 7
  const float y = 1.0f;
  Read(default_unit) >> y;  // a constant cannot be read into
#elif MISUSE == 8
  Read(default_unit) >> 1L;
#elif MISUSE == 9
  long n = 0;
  Read(default_unit) >> n;
#elif MISUSE == 10
  Write(default_unit) >> x;  // an output statement gets no items
#elif MISUSE == 11
  Read(default_unit) << x;  // an input statement puts none
#elif MISUSE == 12
  Write first(default_unit);
  Write second = first;  // one begin, one end: a statement is not copied
#elif MISUSE == 13
  Read first(default_unit);
  Read second(static_cast<Read&&>(first));  // nor moved
#elif MISUSE == 14
  open(20, {.status = "NEW", .file = "a.dat"});  // specifiers in their order only
#elif MISUSE == 15
  struct Point {
    float x, y;
  };
  // Bytes in memory, but of no item kind: an unformatted statement moves only the kinds.
  Write(20, unformatted) << std::vector<Point>(2);
#elif MISUSE == 16
  std::array<long double, 2> wide{};
  Read(20, unformatted) >> wide;
#endif
}
