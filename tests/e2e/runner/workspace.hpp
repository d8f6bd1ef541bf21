// What both runners share around a run: a private temporary directory that
// holds the program's working directory, the files placed in it, the exact
// comparison of bytes and the report of the first difference.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace recio::e2e {

constexpr int default_timeout_seconds = 10;

// A file in the working directory: its content, or absent.
struct FileState {
    std::string name;
    std::optional<std::string> content;
};

// Empty when `name` is a plain file name (no path, no blank, not . or ..).
std::string file_name_error(std::string_view name);

// Where a runner finds the program a script names: in the --bin directory, or, when a
// --program file is given, that one executable for every script (a port run against the
// scripts of the program it replaces). Both are made absolute, since the program runs in
// its own working directory.
//
// With a --launcher, every program is started through it (`wine` for programs built for
// Windows): the launcher runs with the program's path as its first argument, and a program
// NAME of the --bin directory may be NAME.exe there.
struct ProgramPlace {
    std::string bin_dir;
    std::string program_file;
    std::string launcher;  // the launcher's path, or empty
    bool given() const { return !bin_dir.empty() || !program_file.empty(); }
    // The path of the executable that runs for `name`.
    std::string path_of(const std::string& name) const;
    void make_absolute();
    // The file to start and its arguments (the first is the name it is started under) for a
    // program and its own arguments (args[0] is the program's name).
    std::pair<std::string, std::vector<std::string>> command_of(const std::string& name,
                                                                 std::vector<std::string> args) const;
};

// Empty when the executable that runs for `name` exists and can be run; else why not.
std::string program_error(const ProgramPlace& place, const std::string& name);

// Takes --bin DIR, --program FILE and --launcher FILE from argv at i; true when argv[i] was
// one of them. A launcher without a slash is looked up in PATH.
bool take_program_option(ProgramPlace& place, int argc, char** argv, int& i);

// The non-negative decimal number `text` holds, or nothing.
std::optional<int> parse_count(std::string_view text);

class Workspace {
public:
    // Creates the private directory (mode 0700) with an empty "work" directory in it.
    Workspace();
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& work_dir() const { return work_; }
    // A path in the private directory, outside the working directory.
    std::string side_path(std::string_view name) const { return root_ + "/" + std::string(name); }
    void keep() { keep_ = true; }
    const std::string& root() const { return root_; }

private:
    std::string root_;
    std::string work_;
    std::string error_;
    bool keep_ = false;
};

// Writes `bytes` to `path`; returns an error message or empty.
std::string write_file(const std::string& path, std::string_view bytes);

// The content of `path`, or nothing when the file does not exist.
std::optional<std::string> read_file(const std::string& path);

// Empty when equal, else a report of the first differing byte offset and both
// sides around it in the byte notation.
std::string difference_report(std::string_view what, std::string_view expected, std::string_view actual);

// "exit status N" or "killed by signal N" for a wait status.
std::string describe_wait_status(int status);

// A started child process, or why it could not be started.
struct Spawned {
    pid_t pid = -1;
    std::string error;
};

// Forks; the child runs `setup` (which returns an error text or empty), gets
// every descriptor above 2 closed and execs `path` with `args` (args[0] is
// the program name). The child is leader of its own process group unless
// `setup` made it a session leader. Returns once exec succeeded or failed.
Spawned spawn(const std::string& path, const std::vector<std::string>& args, const std::function<std::string()>& setup);

// Waits for `pid` at most `timeout_ms`, calling `idle(ms)` between checks (it
// must return within about ms). The wait status, or nothing on timeout, in
// which case the child's process group is killed and reaped.
std::optional<int> wait_for_exit(pid_t pid, int timeout_ms, const std::function<void(int)>& idle);

}  // namespace recio::e2e
