// Files the C library opens are binary in the Windows build of the tests, so that a death
// test reads the report it captured with its CR LF as written.
#include <cstdlib>
#include <fcntl.h>

namespace {

const bool files_are_binary = [] {
  _fmode = _O_BINARY;
  return true;
}();

}  // namespace
