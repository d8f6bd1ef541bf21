// A case: one run of a program with its inputs and every byte it must produce.
#pragma once

#include "workspace.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace recio::e2e {

struct Case {
    std::string name;
    int line = 0;
    std::string program;
    std::vector<std::string> args;
    std::string stdin_bytes;
    std::vector<FileState> files_before;
    std::string expected_stdout;
    std::string expected_stderr;
    int expected_status = 0;
    std::vector<FileState> files_after;
    int timeout_seconds = default_timeout_seconds;
    std::vector<int> closed_streams;     // standard streams closed when the program starts
    std::optional<int> file_size_limit;  // bytes a file may grow to; SIGXFSZ is then ignored
};

struct CaseFile {
    std::vector<Case> cases;
    std::string error;
};

CaseFile parse_case_file(std::string_view text);

}  // namespace recio::e2e
