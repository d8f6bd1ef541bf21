// Writes docs/errors.md to standard output (scripts/generate-error-reference runs it), or with
// --check FILE tells whether FILE holds exactly that text (a test runs it so).

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "recio/rt/tools/error_reference.h"

int main(int argc, char** argv) {
  const std::string text = recio::error_reference();
  if (argc == 3 && std::strcmp(argv[1], "--check") == 0) {
    std::ifstream in(argv[2], std::ios::binary);
    const std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (held == text) return 0;
    std::fprintf(stderr, "%s does not match the table of errors: ", argv[2]);
    std::fprintf(stderr, "run scripts/generate-error-reference\n");
    return 1;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
