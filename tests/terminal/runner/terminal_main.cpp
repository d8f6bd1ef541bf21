// recio-terminal: runs a program on a pseudo-terminal and plays a session
// against it: the keys typed and every byte the terminal shows, in order.
#include "case_recording.hpp"
#include "notation.hpp"
#include "script_file.hpp"
#include "session_file.hpp"
#include "workspace.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace recio::e2e {
namespace {

// After a mismatch, how long to go on collecting output so the report shows more of it.
constexpr int mismatch_grace_ms = 200;
constexpr std::size_t master_read_size = 4096;
// The end-of-input key when the terminal does not tell its own (Ctrl-D).
constexpr char default_eof_key = 0x04;
// A recording takes what arrived as one expect once the terminal has been quiet this long.
constexpr int record_settle_ms = 300;

using Clock = std::chrono::steady_clock;

const char usage[] =
    "usage: recio-terminal (--bin DIR | --program FILE) [--record] [--case N] SESSION-FILE...\n"
    "       recio-terminal --version\n"
    "  --bin DIR       directory holding the programs the sessions name\n"
    "  --program FILE  run FILE for every session, whatever program it names\n"
    "  --record        play the keys of each session and print it with what the terminal\n"
    "                  showed as its expect steps and the status the program ended with\n"
    "  --case N        only the N-th session of each file (counted from 1)\n"
    "  --version       print the version of recio this runner belongs to\n";

struct Options {
    ProgramPlace place;
    bool record = false;
    std::size_t only = 0;  // --case N
    bool only_given = false;
    std::vector<std::string> files;
};

int ms_until(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(0, left));
}

// The master side of the terminal: what has arrived from the program and how
// much of it the expect steps have matched so far.
class Master {
public:
    Master() = default;
    void adopt(int fd) { fd_ = fd; }
    ~Master() {
        if (fd_ >= 0) close(fd_);
    }
    Master(const Master&) = delete;
    Master& operator=(const Master&) = delete;

    int fd() const { return fd_; }
    bool closed() const { return closed_; }
    std::string_view unmatched() const { return std::string_view(arrived_).substr(matched_); }
    void match(std::size_t n) { matched_ += n; }

    // Waits at most ms for output and takes in whatever has arrived.
    void pump(int ms) {
        if (closed_) {
            if (ms > 0) usleep(static_cast<useconds_t>(ms) * 1000);
            return;
        }
        pollfd p{fd_, POLLIN, 0};
        int r = poll(&p, 1, ms);
        if (r <= 0) return;
        char buf[master_read_size];
        ssize_t n = read(fd_, buf, sizeof buf);
        if (n > 0) arrived_.append(buf, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR) closed_ = true;  // EIO: every slave descriptor is closed
    }

    std::string type(std::string_view keys) {
        std::size_t done = 0;
        while (done < keys.size()) {
            ssize_t n = write(fd_, keys.data() + done, keys.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return "cannot type on the terminal";
            done += static_cast<std::size_t>(n);
        }
        return {};
    }

private:
    int fd_ = -1;
    std::string arrived_;
    std::size_t matched_ = 0;
    bool closed_ = false;
};

struct Terminal {
    int master = -1;
    std::string slave_path;
    std::string error;
};

Terminal open_terminal() {
    Terminal t;
    t.master = posix_openpt(O_RDWR | O_NOCTTY);
    if (t.master < 0 || grantpt(t.master) != 0 || unlockpt(t.master) != 0) {
        t.error = "cannot open a pseudo-terminal";
        return t;
    }
    fcntl(t.master, F_SETFD, FD_CLOEXEC);
    const char* name = ptsname(t.master);
    if (!name) t.error = "cannot name the pseudo-terminal";
    else t.slave_path = name;
    return t;
}

// In the child: a new session whose controlling terminal is the slave, on
// descriptors 0, 1 and 2. The kernel's settings for a new terminal are those
// of a person's terminal (canonical input, echo, CR typed becomes LF); only
// output post-processing is cleared, so the program's bytes arrive unchanged.
std::string become_terminal_session(const std::string& slave_path, const std::string& work_dir) {
    if (setsid() < 0) return "setsid failed";
    int s = open(slave_path.c_str(), O_RDWR);
    if (s < 0) return "cannot open " + slave_path;
    if (ioctl(s, TIOCSCTTY, 0) != 0) return "cannot make the terminal the controlling terminal";
    termios t{};
    if (tcgetattr(s, &t) != 0) return "tcgetattr failed";
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    if (tcsetattr(s, TCSANOW, &t) != 0) return "tcsetattr failed";
    for (int fd = 0; fd <= 2; ++fd)
        if (dup2(s, fd) < 0) return "dup2 failed";
    if (s > 2) close(s);
    if (chdir(work_dir.c_str()) != 0) return "cannot enter " + work_dir;
    return {};
}

char eof_key(int master) {
    termios t{};
    if (tcgetattr(master, &t) == 0 && t.c_cc[VEOF] != 0) return static_cast<char>(t.c_cc[VEOF]);
    return default_eof_key;
}

std::string step_where(const Step& s) { return "line " + std::to_string(s.line) + ": "; }

// Waits until the next bytes to arrive are exactly `expected`.
std::string run_expect(Master& m, const Step& s, int timeout_ms) {
    const std::string& expected = s.bytes;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        std::string_view got = m.unmatched();
        std::size_t common = std::min(got.size(), expected.size());
        bool agrees = got.substr(0, common) == std::string_view(expected).substr(0, common);
        if (agrees && got.size() >= expected.size()) {
            m.match(expected.size());
            return {};
        }
        std::string why = !agrees ? "expect: the terminal showed other bytes"
                          : m.closed() ? "expect: the terminal closed (the program ended) before these bytes arrived"
                          : ms_until(deadline) == 0
                              ? "expect: timed out after " + std::to_string(timeout_ms / 1000) + " s waiting for these bytes"
                              : std::string();
        if (!why.empty()) {
            if (!agrees) m.pump(mismatch_grace_ms);
            return step_where(s) + why + "\n" + difference_report("  terminal output", expected, m.unmatched());
        }
        m.pump(std::min(ms_until(deadline), 50));
    }
}

// Starts the program of a session on a new terminal, in the working directory of `ws` with
// the session's files; returns an error text, empty when it runs.
std::string start_session(const Session& session, const ProgramPlace& place, Workspace& ws, Master& m,
                          Spawned& child) {
    if (auto err = program_error(place, session.program); !err.empty()) return err;
    if (!ws.ok()) return ws.error();
    for (const FileState& f : session.files_before)
        if (auto e = write_file(ws.work_dir() + "/" + f.name, *f.content); !e.empty()) return e;
    Terminal term = open_terminal();
    m.adopt(term.master);
    if (!term.error.empty()) return term.error;

    std::vector<std::string> args{session.program};
    args.insert(args.end(), session.args.begin(), session.args.end());
    child = spawn(place.path_of(session.program), args,
                  [&] { return become_terminal_session(term.slave_path, ws.work_dir()); });
    return child.error;
}

// Runs one session; returns the report of its failure, empty when it passed.
std::string run_session(const Session& session, const ProgramPlace& place) {
    Workspace ws;
    Master m;
    Spawned child;
    if (auto err = start_session(session, place, ws, m, child); !err.empty()) return err + "\n";

    const int timeout_ms = session.timeout_seconds * 1000;
    auto idle = [&](int ms) { m.pump(ms); };
    const char eof = eof_key(m.fd());
    bool reaped = false;
    std::string report;
    for (const Step& s : session.steps) {
        switch (s.kind) {
        case StepKind::expect:
            report = run_expect(m, s, timeout_ms);
            break;
        case StepKind::type:
            report = m.type(s.bytes);
            break;
        case StepKind::eof:
            report = m.type(std::string(1, eof));
            break;
        case StepKind::exit: {
            auto status = wait_for_exit(child.pid, timeout_ms, idle);
            reaped = true;
            if (!status)
                report = step_where(s) + "exit: the program did not end within " + std::to_string(session.timeout_seconds) + " s\n";
            else if (!(WIFEXITED(*status) && WEXITSTATUS(*status) == s.status))
                report = step_where(s) + "exit: expected exit status " + std::to_string(s.status) + ", actual " +
                         describe_wait_status(*status) + "\n";
            break;
        }
        case StepKind::end: {
            auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
            while (!m.closed() && ms_until(deadline) > 0) m.pump(std::min(ms_until(deadline), 50));
            if (!m.unmatched().empty())
                report = step_where(s) + "end: more bytes arrived after the last expect\n" +
                         difference_report("  terminal output", "", m.unmatched());
            else if (!m.closed())
                report = step_where(s) + "end: the terminal stayed open after the program ended\n";
            break;
        }
        }
        if (!report.empty()) break;
    }
    if (!reaped) wait_for_exit(child.pid, 0, idle);  // a failed step: stop the program
    return report;
}

// What arrives until the terminal has been quiet for record_settle_ms, or until it closes
// when `to_close`; the timeout bounds either wait.
std::string take_arrived(Master& m, int timeout_ms, bool to_close) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    auto quiet_since = Clock::now();
    std::size_t seen = m.unmatched().size();
    while (!m.closed() && ms_until(deadline) > 0) {
        m.pump(std::min(ms_until(deadline), 50));
        if (m.unmatched().size() != seen) {
            seen = m.unmatched().size();
            quiet_since = Clock::now();
        } else if (!to_close && Clock::now() - quiet_since >= std::chrono::milliseconds(record_settle_ms)) {
            break;
        }
    }
    std::string arrived(m.unmatched());
    m.match(arrived.size());
    return arrived;
}

// The setup lines of a session as given.
std::string recorded_setup(const Session& s) {
    std::string out = "=== session " + s.name + "\n=== program " + s.program + "\n";
    for (const std::string& a : s.args) out += "=== arg " + render_bytes(a) + "\n";
    if (s.timeout_seconds != default_timeout_seconds) out += "=== timeout " + std::to_string(s.timeout_seconds) + "\n";
    for (const FileState& f : s.files_before) out += "=== file " + f.name + "\n" + data_lines(*f.content);
    return out;
}

// Plays the keys of one session and gives its text with what the terminal showed before each
// key, and before the program ended, as expect steps, and the status it ended with; the given
// expect steps are left out. An error text when the run could not be made or did not end by
// exit.
std::string record_session(const Session& session, const ProgramPlace& place, std::string& out) {
    Workspace ws;
    Master m;
    Spawned child;
    if (auto err = start_session(session, place, ws, m, child); !err.empty()) return err;
    const int timeout_ms = session.timeout_seconds * 1000;
    auto idle = [&](int ms) { m.pump(ms); };
    auto expect_arrived = [&](bool to_close) {
        if (std::string arrived = take_arrived(m, timeout_ms, to_close); !arrived.empty())
            out += "=== expect\n" + data_lines(arrived);
    };
    const char eof = eof_key(m.fd());
    out = recorded_setup(session);
    bool reaped = false;
    std::string error;
    for (const Step& s : session.steps) {
        switch (s.kind) {
        case StepKind::expect:
            break;
        case StepKind::type:
            expect_arrived(false);
            out += "=== type " + render_bytes(s.bytes) + "\n";
            error = m.type(s.bytes);
            break;
        case StepKind::eof:
            expect_arrived(false);
            out += "=== eof\n";
            error = m.type(std::string(1, eof));
            break;
        case StepKind::exit: {
            expect_arrived(true);
            auto status = wait_for_exit(child.pid, timeout_ms, idle);
            reaped = true;
            if (!status) error = "the program did not end within " + std::to_string(session.timeout_seconds) + " s";
            else if (!WIFEXITED(*status)) error = "the program was not ended by exit: " + describe_wait_status(*status);
            else out += "=== exit " + std::to_string(WEXITSTATUS(*status)) + "\n";
            break;
        }
        case StepKind::end:
            out += "=== end\n";
            break;
        }
        if (!error.empty()) break;
    }
    if (!reaped) wait_for_exit(child.pid, 0, idle);
    return error;
}

// Prints every session of one file as recorded; false when a run could not be made or the
// file is unusable.
bool record_file(const std::string& path, const Options& o) {
    auto text = read_file(path);
    SessionFile file = text ? parse_session_file(*text) : SessionFile{{}, "cannot read the file"};
    if (file.error.empty() && o.only > file.sessions.size())
        file.error = "--case " + std::to_string(o.only) + ", but the file holds " + std::to_string(file.sessions.size());
    if (!file.error.empty()) {
        std::fprintf(stderr, "ERROR %s: %s\n", path.c_str(), file.error.c_str());
        return false;
    }
    bool all = true;
    bool first = true;
    for (std::size_t i = 0; i < file.sessions.size(); ++i) {
        if (o.only != 0 && i + 1 != o.only) continue;
        std::string recorded;
        if (auto err = record_session(file.sessions[i], o.place, recorded); !err.empty()) {
            std::fprintf(stderr, "ERROR %s: %s: %s\n", path.c_str(), file.sessions[i].name.c_str(), err.c_str());
            all = false;
            continue;
        }
        std::printf("%s%s", first ? "" : "\n", recorded.c_str());
        first = false;
    }
    return all;
}

bool run_file(const std::string& path, const Options& o) {
    if (o.record) return record_file(path, o);
    return run_script_file(
        path, parse_session_file, [](const SessionFile& f) -> const auto& { return f.sessions; },
        [&](const Session& s) { return run_session(s, o.place); }, o.only);
}

}  // namespace
}  // namespace recio::e2e

int main(int argc, char** argv) {
    using namespace recio::e2e;
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (take_program_option(o.place, argc, argv, i)) continue;
        if (take_case_option(o.only, o.only_given, argc, argv, i)) continue;
        if (a == "--version") return print_version("recio-terminal");
        if (a == "--record") o.record = true;
        else if (a.starts_with("-")) return usage_error(usage);
        else o.files.push_back(a);
    }
    if (!o.place.given() || o.files.empty() || (o.only_given && o.only == 0)) return usage_error(usage);
    o.place.make_absolute();
    return run_files(o.files, [&](const std::string& f) { return run_file(f, o); });
}
