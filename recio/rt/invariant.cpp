#include "recio/rt/invariant.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace recio {
namespace {

// The source file from the library's own folder on ("recio/io/unit.h"): where the tree was
// built from says nothing about the fault.
const char* place_in_tree(const char* file) {
  const char* place = file;
  for (const char* p = std::strstr(file, "recio/"); p != nullptr; p = std::strstr(p + 1, "recio/")) place = p;
  return place;
}

}  // namespace

void invariant_broken(const char* invariant, const char* condition, const char* file,
                      int line) noexcept {
  // Standard error as the C library has it, not through the system seam a test may have
  // replaced: the line must get out whatever state the library is in.
  std::fprintf(stderr, "recio internal fault: %s (%s) at %s:%d\n", invariant, condition,
               place_in_tree(file), line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace recio
