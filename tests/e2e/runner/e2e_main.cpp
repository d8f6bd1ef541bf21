// recio-e2e: runs the cases of one or more case files and reports every
// difference between the bytes a program produced and the bytes expected.
#include "case_file.hpp"
#include "case_recording.hpp"
#include "script_file.hpp"
#include "notation.hpp"
#include "workspace.hpp"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace recio::e2e {
namespace {


// main fills this once from the command line and then passes it by const reference, so one set of
// settings holds for all files and cases.
struct Options {
    ProgramPlace place;
    bool keep = false;
    bool record = false;
    std::size_t only = 0;  // --case N: the N-th case of each file alone
    // Separates a missing --case from a refused value, since both leave `only` at 0. `--case 0`
    // and `--case x` set this flag with `only` at 0, and main then shows the usage.
    bool only_given = false;
    std::vector<std::string> files;
};

const char usage[] =
    "usage: recio-e2e (--bin DIR | --program FILE) [--launcher FILE] [--keep] [--record] [--case N]\n"
    "                 CASE-FILE...\n"
    "       recio-e2e --version\n"
    "  --bin DIR        directory holding the programs the cases name (NAME or NAME.exe)\n"
    "  --program FILE   run FILE for every case, whatever program it names\n"
    "  --launcher FILE  start every program through FILE, with the program as its first\n"
    "                   argument (wine, for programs built for Windows)\n"
    "  --keep           keep the temporary directory of every case and print its path\n"
    "  --record         print each case with what the run produced as its expected bytes\n"
    "  --case N         only the N-th case of each file (counted from 1)\n"
    "  --version        print the version of recio this runner belongs to\n";

// Runs in the child between fork and exec, so its error text travels back to the runner through
// spawn. The mode 0600 matters just for the flags with O_CREAT.
std::string redirect(const std::string& path, int target, int flags) {
    int fd = open(path.c_str(), flags, 0600);
    if (fd < 0 || dup2(fd, target) < 0) return "cannot open " + path;
    close(fd);
    return {};
}

// How a run went: an error text when it could not be made, else the wait status (none when
// the program timed out and was killed).
struct Launch {
    std::string error;
    // Empty after a timeout but also after an error, so callers test `error` first.
    std::optional<int> wait_status;
};

// Runs the program of one case in `ws` and keeps its standard output and error in `run`.
Launch run_program(const Case& c, const Options& o, Workspace& ws, RunResult& run) {
    if (auto err = program_error(o.place, c.program); !err.empty()) return {err, {}};
    if (!ws.ok()) return {ws.error(), {}};
    // Marked before the files are written, so a case that fails later in the setup keeps its
    // directory too. With --record the note goes to standard error, because standard output
    // carries the recorded cases.
    if (o.keep) {
        ws.keep();
        std::fprintf(o.record ? stderr : stdout, "  kept %s\n", ws.root().c_str());
    }
    // These three lie beside the working directory, not in it, so the program does not find them
    // among its files and files_in does not record them.
    const std::string in = ws.side_path("stdin"), out = ws.side_path("stdout"), err = ws.side_path("stderr");
    if (auto e = write_file(in, c.stdin_bytes); !e.empty()) return {e, {}};
    // Entries here must hold content; an absent file has a meaning in files_after alone.
    for (const FileState& f : c.files_before)
        if (auto e = write_file(ws.work_dir() + "/" + f.name, *f.content); !e.empty()) return {e, {}};

    std::vector<std::string> args{c.program};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto [file, command] = o.place.command_of(c.program, args);
    Spawned child = spawn(file, command, [&]() -> std::string {
        if (chdir(ws.work_dir().c_str()) != 0) return "cannot enter " + ws.work_dir();
        if (auto e = redirect(in, 0, O_RDONLY); !e.empty()) return e;
        if (auto e = redirect(out, 1, O_WRONLY | O_CREAT | O_TRUNC); !e.empty()) return e;
        if (auto e = redirect(err, 2, O_WRONLY | O_CREAT | O_TRUNC); !e.empty()) return e;
        // Has to follow the redirects: dup2 would open a stream again that had been closed before
        // it.
        for (int stream : c.closed_streams) close(stream);
        // Set in the child, so the runner's own writes stay unlimited. With SIGXFSZ ignored, which
        // survives exec, a write past the limit fails with EFBIG instead of killing the program.
        // The limit also covers the captured output files.
        if (c.file_size_limit) {
            const rlimit limit{static_cast<rlim_t>(*c.file_size_limit), static_cast<rlim_t>(*c.file_size_limit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return "cannot limit the file size";
            signal(SIGXFSZ, SIG_IGN);
        }
        return {};
    });
    if (!child.error.empty()) return {child.error, {}};
    Launch launch;
    // The wait polls, and sleeping is all there is to do between checks: a timeout of 10 s is
    // passed as 10000 ms, and a step of 5 ms sleeps 5000 microseconds.
    launch.wait_status = wait_for_exit(child.pid, c.timeout_seconds * 1000, [](int ms) { usleep(static_cast<useconds_t>(ms) * 1000); });
    // Read after a timeout as well, so the report can show how far the output got before the kill.
    run.stdout_bytes = read_file(out).value_or("");
    run.stderr_bytes = read_file(err).value_or("");
    return launch;
}

// Runs one case; returns the report of its failures, empty when it passed.
std::string run_case(const Case& c, const Options& o) {
    // Must live until the files_after loop is done, since its destructor removes the directory
    // those files are in.
    Workspace ws;
    RunResult run;
    const Launch launch = run_program(c, o, ws, run);
    if (!launch.error.empty()) return launch.error + "\n";

    std::string report;
    const auto& status = launch.wait_status;
    // The report collects all differences instead of stopping at the first. A program killed by a
    // signal fails here whatever status was expected, because WIFEXITED is tested before the exit
    // status is compared.
    if (!status) report += "timed out after " + std::to_string(c.timeout_seconds) + " s (killed)\n";
    else if (!(WIFEXITED(*status) && WEXITSTATUS(*status) == c.expected_status))
        report += "status: expected exit status " + std::to_string(c.expected_status) + ", actual " +
                  describe_wait_status(*status) + "\n";
    report += difference_report("stdout", c.expected_stdout, run.stdout_bytes);
    report += difference_report("stderr", c.expected_stderr, run.stderr_bytes);
    // Compares just the files the case names. Presence is tested apart from content, so an
    // expected empty file and an expected absent file are different things.
    for (const FileState& f : c.files_after) {
        auto actual = read_file(ws.work_dir() + "/" + f.name);
        if (!f.content && actual) report += "file " + f.name + ": expected absent, but it exists\n";
        else if (f.content && !actual) report += "file " + f.name + ": expected, but it is absent\n";
        else if (f.content) report += difference_report("file " + f.name, *f.content, *actual);
    }
    return report;
}

// Every regular file of the working directory, by name.
std::vector<FileState> files_in(const std::string& dir) {
    std::vector<FileState> files;
    std::error_code ec;
    // With `ec`, a directory that cannot be opened gives an empty list instead of an exception.
    // Subdirectories are skipped, not entered.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec)) {
            const std::string name = entry.path().filename().string();
            files.push_back({name, read_file(dir + "/" + name)});
        }
    // Directory order is unspecified; sorting makes two recordings of the same run list the files
    // alike.
    std::sort(files.begin(), files.end(), [](const FileState& a, const FileState& b) { return a.name < b.name; });
    return files;
}

// Runs every case of one file and prints it as recorded from the runs; false when a run
// could not be made or the file is unusable.
bool record_file(const std::string& path, const Options& o) {
    auto text = read_file(path);
    if (!text) {
        std::fprintf(stderr, "ERROR %s: cannot read the file\n", path.c_str());
        return false;
    }
    CaseFile file = parse_case_file(*text);
    if (!file.error.empty()) {
        std::fprintf(stderr, "ERROR %s: %s\n", path.c_str(), file.error.c_str());
        return false;
    }
    // Without this, `--case 4` on a file of 3 cases would print nothing and count as success. An
    // `only` of 0 passes and means all cases.
    if (o.only > file.cases.size()) {
        std::fprintf(stderr, "ERROR %s: --case %zu, but the file holds %zu\n", path.c_str(), o.only,
                     file.cases.size());
        return false;
    }
    bool all = true;
    bool first = true;
    for (std::size_t i = 0; i < file.cases.size(); ++i) {
        if (o.only != 0 && i + 1 != o.only) continue;
        const Case& c = file.cases[i];
        // One workspace per case, gone at the end of the iteration, so no case sees the files of
        // the one before.
        Workspace ws;
        RunResult run;
        const Launch launch = run_program(c, o, ws, run);
        std::string error = launch.error;
        // The order matters: the wait status is dereferenced only once it is known to exist. An
        // end by signal is refused because `run.status` holds an exit status.
        if (error.empty() && !launch.wait_status)
            error = "timed out after " + std::to_string(c.timeout_seconds) + " s (killed)";
        else if (error.empty() && !WIFEXITED(*launch.wait_status))
            error = "the program was not ended by exit: " + describe_wait_status(*launch.wait_status);
        if (!error.empty()) {
            std::fprintf(stderr, "ERROR %s: %s: %s\n", path.c_str(), c.name.c_str(), error.c_str());
            all = false;
            continue;
        }
        run.status = WEXITSTATUS(*launch.wait_status);
        run.files = files_in(ws.work_dir());
        // The separating blank line goes before a case, not after it, so cases skipped by an error
        // leave no gap at the start or end of the output.
        std::printf("%s%s", first ? "" : "\n", recorded_case(c, run).c_str());
        first = false;
    }
    return all;
}

// Runs every case of one file; returns false when any failed or the file is unusable.
bool run_file(const std::string& path, const Options& o) {
    if (o.record) return record_file(path, o);
    // The accessor returns a reference, which keeps the cases from being copied.
    return run_script_file(
        path, parse_case_file, [](const CaseFile& f) -> const auto& { return f.cases; },
        [&](const Case& c) { return run_case(c, o); }, o.only);
}

}  // namespace
}  // namespace recio::e2e

int main(int argc, char** argv) {
    using namespace recio::e2e;
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Both takers move `i` onto the option's value, so a value that begins with '-' is not
        // read as an option. An option lacking its value is left to the '-' test below and ends in
        // the usage.
        if (take_program_option(o.place, argc, argv, i)) continue;
        if (take_case_option(o.only, o.only_given, argc, argv, i)) continue;
        if (a == "--version") return print_version("recio-e2e");
        if (a == "--keep") o.keep = true;
        else if (a == "--record") o.record = true;
        else if (a.starts_with("-")) return usage_error(usage);
        else o.files.push_back(a);
    }
    if (!o.place.given() || o.files.empty() || (o.only_given && o.only == 0)) return usage_error(usage);
    // Needed before the first run, because the child enters its working directory before exec and
    // a relative path would be looked up from there.
    o.place.make_absolute();
    return run_files(o.files, [&](const std::string& f) { return run_file(f, o); });
}
