// recio-e2e: runs the cases of one or more case files and reports every
// difference between the bytes a program produced and the bytes expected.
#include "case_file.hpp"
#include "script_file.hpp"
#include "notation.hpp"
#include "workspace.hpp"

#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace recio::e2e {
namespace {

constexpr int status_all_passed = 0;
constexpr int status_some_failed = 1;
constexpr int status_unusable = 2;

struct Options {
    ProgramPlace place;
    bool keep = false;
    std::vector<std::string> files;
};

const char usage[] =
    "usage: recio-e2e (--bin DIR | --program FILE) [--keep] CASE-FILE...\n"
    "  --bin DIR       directory holding the programs the cases name\n"
    "  --program FILE  run FILE for every case, whatever program it names\n"
    "  --keep          keep the temporary directory of every case and print its path\n";

std::string redirect(const std::string& path, int target, int flags) {
    int fd = open(path.c_str(), flags, 0600);
    if (fd < 0 || dup2(fd, target) < 0) return "cannot open " + path;
    close(fd);
    return {};
}

// Runs one case; returns the report of its failures, empty when it passed.
std::string run_case(const Case& c, const Options& o) {
    if (auto err = program_error(o.place, c.program); !err.empty()) return err + "\n";
    Workspace ws;
    if (!ws.ok()) return ws.error() + "\n";
    if (o.keep) {
        ws.keep();
        std::printf("  kept %s\n", ws.root().c_str());
    }
    const std::string in = ws.side_path("stdin"), out = ws.side_path("stdout"), err = ws.side_path("stderr");
    if (auto e = write_file(in, c.stdin_bytes); !e.empty()) return e + "\n";
    for (const FileState& f : c.files_before)
        if (auto e = write_file(ws.work_dir() + "/" + f.name, *f.content); !e.empty()) return e + "\n";

    std::vector<std::string> args{c.program};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Spawned child = spawn(o.place.path_of(c.program), args, [&]() -> std::string {
        if (chdir(ws.work_dir().c_str()) != 0) return "cannot enter " + ws.work_dir();
        if (auto e = redirect(in, 0, O_RDONLY); !e.empty()) return e;
        if (auto e = redirect(out, 1, O_WRONLY | O_CREAT | O_TRUNC); !e.empty()) return e;
        if (auto e = redirect(err, 2, O_WRONLY | O_CREAT | O_TRUNC); !e.empty()) return e;
        for (int stream : c.closed_streams) close(stream);
        if (c.file_size_limit) {
            const rlimit limit{static_cast<rlim_t>(*c.file_size_limit), static_cast<rlim_t>(*c.file_size_limit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return "cannot limit the file size";
            signal(SIGXFSZ, SIG_IGN);
        }
        return {};
    });
    if (!child.error.empty()) return child.error + "\n";
    auto status = wait_for_exit(child.pid, c.timeout_seconds * 1000, [](int ms) { usleep(static_cast<useconds_t>(ms) * 1000); });

    std::string report;
    if (!status) report += "timed out after " + std::to_string(c.timeout_seconds) + " s (killed)\n";
    else if (!(WIFEXITED(*status) && WEXITSTATUS(*status) == c.expected_status))
        report += "status: expected exit status " + std::to_string(c.expected_status) + ", actual " +
                  describe_wait_status(*status) + "\n";
    report += difference_report("stdout", c.expected_stdout, read_file(out).value_or(""));
    report += difference_report("stderr", c.expected_stderr, read_file(err).value_or(""));
    for (const FileState& f : c.files_after) {
        auto actual = read_file(ws.work_dir() + "/" + f.name);
        if (!f.content && actual) report += "file " + f.name + ": expected absent, but it exists\n";
        else if (f.content && !actual) report += "file " + f.name + ": expected, but it is absent\n";
        else if (f.content) report += difference_report("file " + f.name, *f.content, *actual);
    }
    return report;
}

// Runs every case of one file; returns false when any failed or the file is unusable.
bool run_file(const std::string& path, const Options& o) {
    return run_script_file(
        path, parse_case_file, [](const CaseFile& f) -> const auto& { return f.cases; },
        [&](const Case& c) { return run_case(c, o); });
}

}  // namespace
}  // namespace recio::e2e

int main(int argc, char** argv) {
    using namespace recio::e2e;
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (take_program_option(o.place, argc, argv, i)) continue;
        if (a == "--keep") o.keep = true;
        else if (a.starts_with("-")) {
            std::fputs(usage, stderr);
            return status_unusable;
        } else o.files.push_back(a);
    }
    if (!o.place.given() || o.files.empty()) {
        std::fputs(usage, stderr);
        return status_unusable;
    }
    o.place.make_absolute();
    bool all = true;
    for (const std::string& f : o.files) all = run_file(f, o) && all;
    return all ? status_all_passed : status_some_failed;
}
