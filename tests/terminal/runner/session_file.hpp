// A session: a program run on a terminal, driven by the keys a person types,
// with every byte the terminal shows checked in order.
#pragma once

#include "workspace.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace recio::e2e {

enum class StepKind { expect, type, eof, exit, end };

struct Step {
    StepKind kind;
    std::string bytes;  // expect, type
    int status = 0;     // exit
    int line = 0;
};

struct Session {
    std::string name;
    int line = 0;
    std::string program;
    std::vector<std::string> args;
    std::vector<FileState> files_before;
    int timeout_seconds = default_timeout_seconds;
    std::vector<Step> steps;
};

struct SessionFile {
    std::vector<Session> sessions;
    std::string error;
};

SessionFile parse_session_file(std::string_view text);

}  // namespace recio::e2e
