// Writing a case file from a run: what a program did, in the notation, so that the bytes of
// an old program can be recorded once and checked against its port ever after.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "case_file.hpp"

namespace recio::e2e {

// What one run of a case's program left behind.
struct RunResult {
    std::string stdout_bytes;
    std::string stderr_bytes;
    int status = 0;
    std::vector<FileState> files;  // every regular file of the working directory after the run
};

// The data lines that denote `bytes`: one line after each LF, each in the notation.
std::string data_lines(std::string_view bytes);

// The text of one case: its inputs as given, and as expected what the run produced. A file
// is recorded after the run when it is new or changed; a given file that is gone is recorded
// absent.
std::string recorded_case(const Case& c, const RunResult& run);

}  // namespace recio::e2e
