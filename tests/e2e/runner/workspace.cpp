/*
 * Does the work around one program run: finds the executable, makes a temporary directory, moves
 * bytes to and from files, starts and awaits the child, and words the differences. A Workspace
 * must outlive the use of its files, since its destructor deletes them unless keep was called.
 * spawn returns once exec has succeeded or failed, and its pid goes to wait_for_exit, which reaps
 * the child. Many of the functions return an error text that is empty on success.
 */
#include "workspace.hpp"

#include "notation.hpp"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace recio::e2e {
namespace {

// Bytes of context shown before and after the first difference.
constexpr std::size_t context_before = 32;
constexpr std::size_t context_after = 48;
constexpr std::size_t read_chunk = 65536;

// Has to run before another call can change errno, which is why write_file builds its message
// before it closes the descriptor.
std::string errno_text() { return std::strerror(errno); }

// With 200 bytes, a start of 60 and a count of 48, bytes 60 to 107 are shown and "..." follows. A
// start at or past the end gives "(end)", which marks the shorter side of a difference.
std::string excerpt(std::string_view bytes, std::size_t from, std::size_t count) {
    if (from >= bytes.size()) return "(end)";
    std::string r = render_bytes(bytes.substr(from, count));
    if (from + count < bytes.size()) r += "...";
    return r;
}

}  // namespace

std::string file_name_error(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return "not a file name";
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        if (c == '/' || u <= 0x20 || u >= 0x7f) return "a file name is plain printable characters without '/' or blanks";
    }
    return {};
}

std::string ProgramPlace::path_of(const std::string& name) const {
    if (!program_file.empty()) return program_file;
    const std::string path = bin_dir + "/" + name;
    struct stat st {};
    // The .exe form is chosen just when a launcher is set and the plain name does not exist. When
    // neither exists the plain path is returned, and program_error names it.
    if (!launcher.empty() && stat(path.c_str(), &st) != 0 && stat((path + ".exe").c_str(), &st) == 0) return path + ".exe";
    return path;
}

std::pair<std::string, std::vector<std::string>> ProgramPlace::command_of(const std::string& name,
                                                                          std::vector<std::string> args) const {
    // Without a launcher the program keeps its plain name as args[0]. With one, {calc, -v} becomes
    // {launcher, path of calc, -v}. `args` must not be empty, since its first element is
    // overwritten.
    if (launcher.empty()) return {path_of(name), std::move(args)};
    args[0] = path_of(name);
    args.insert(args.begin(), launcher);
    return {launcher, std::move(args)};
}

namespace {
void make_path_absolute(std::string& path) {
    if (path.empty()) return;
    // Given a null buffer, realpath allocates the result, which is freed here. When it fails the
    // path stays as it was, and program_error reports the missing program later.
    if (char* abs = realpath(path.c_str(), nullptr)) {
        path = abs;
        std::free(abs);
    }
}
}  // namespace

void ProgramPlace::make_absolute() {
    make_path_absolute(bin_dir);
    make_path_absolute(program_file);
}

std::string program_error(const ProgramPlace& place, const std::string& name) {
    if (!file_name_error(name).empty()) return "program name \"" + name + "\" is not a plain name";
    std::string path = place.path_of(name);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return place.program_file.empty() ? "program " + name + " not found in " + place.bin_dir + " (is it built?)"
                                          : "program " + path + " not found (is it built?)";
    // With a launcher the program is not executed directly, so it needs no execute permission.
    if (place.launcher.empty() && access(path.c_str(), X_OK) != 0) return "program " + path + " is not executable";
    return {};
}

namespace {
// The file a launcher names: a name without a slash is the first executable of PATH.
std::string launcher_path(const std::string& name) {
    // The search is done here because spawn uses execv, which does not consult PATH. A name not
    // found is returned unchanged, and the failure then shows up in spawn.
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "";
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::string candidate = std::string(dirs.substr(0, colon)) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
    }
    return name;
}
}  // namespace

bool take_program_option(ProgramPlace& place, int argc, char** argv, int& i) {
    const std::string_view a = argv[i];
    if (i + 1 >= argc) return false;
    // `i` is left on the value, and the caller's loop steps over it.
    if (a == "--bin") place.bin_dir = argv[++i];
    else if (a == "--program") place.program_file = argv[++i];
    else if (a == "--launcher") place.launcher = launcher_path(argv[++i]);
    else return false;
    return true;
}

std::optional<int> parse_count(std::string_view text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first foreign character, so "12x" is caught by the end test. It
    // accepts a minus sign, hence the test for negative values; a number too large for int sets
    // `ec`.
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty() || v < 0) return std::nullopt;
    return v;
}

Workspace::Workspace() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/recio-run.XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so afterwards `pattern` is the real
    // path.
    if (mkdtemp(pattern.data()) == nullptr) {
        error_ = "cannot create a temporary directory: " + errno_text();
        return;
    }
    // Set before the inner mkdir, so the destructor removes the directory even when that step
    // fails.
    root_ = pattern;
    work_ = root_ + "/work";
    if (mkdir(work_.c_str(), 0700) != 0) error_ = "cannot create " + work_ + ": " + errno_text();
}

Workspace::~Workspace() {
    if (root_.empty() || keep_) return;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

std::string write_file(const std::string& path, std::string_view bytes) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot create " + path + ": " + errno_text();
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop continues from `done`; an interrupted
    // call is repeated.
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            std::string err = "cannot write " + path + ": " + errno_text();
            close(fd);
            return err;
        }
        done += static_cast<std::size_t>(n);
    }
    close(fd);
    return {};
}

std::optional<std::string> read_file(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened gives nothing, while an empty file gives an empty string;
    // callers rely on the difference.
    if (fd < 0) return std::nullopt;
    std::string content;
    std::string chunk(read_chunk, '\0');
    for (;;) {
        ssize_t n = read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        content.append(chunk.data(), static_cast<std::size_t>(n));
    }
    close(fd);
    return content;
}

std::string difference_report(std::string_view what, std::string_view expected, std::string_view actual) {
    if (expected == actual) return {};
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    // The test avoids unsigned wraparound near the start. A difference at offset 40 starts the
    // context at 8, with "..." in front. When one side is a prefix of the other, `at` is the
    // shorter length.
    std::size_t from = at > context_before ? at - context_before : 0;
    std::string r = std::string(what) + ": first difference at byte offset " + std::to_string(at) + " (expected " +
                    std::to_string(expected.size()) + " bytes, actual " + std::to_string(actual.size()) + ")\n";
    // Up to `at` both sides are equal, so the expected bytes serve for both.
    if (at > 0) r += "    before:   " + std::string(from > 0 ? "..." : "") + render_bytes(expected.substr(from, at - from)) + "\n";
    r += "    expected: " + excerpt(expected, at, context_after) + "\n";
    r += "    actual:   " + excerpt(actual, at, context_after) + "\n";
    return r;
}

std::string describe_wait_status(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "wait status " + std::to_string(status);
}

namespace {

// Closes every descriptor above 2 except `keep`; for a child just before exec.
void close_other_descriptors(int keep) {
    long max_fd = sysconf(_SC_OPEN_MAX);
    // sysconf may return -1 or a huge limit; the cap keeps the loop short.
    if (max_fd < 0 || max_fd > 65536) max_fd = 65536;
    for (int fd = 3; fd < max_fd; ++fd)
        if (fd != keep) close(fd);
}

[[noreturn]] void child_fails(int report_fd, const std::string& what) {
    std::size_t done = 0;
    while (done < what.size()) {
        ssize_t n = write(report_fd, what.data() + done, what.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // _exit skips the exit handlers and the stdio buffers copied by fork, which would otherwise
    // print the runner's pending output twice.
    _exit(127);
}

}  // namespace

Spawned spawn(const std::string& path, const std::vector<std::string>& args, const std::function<std::string()>& setup) {
    Spawned s;
    int report[2];
    // Close-on-exec makes the pipe tell the outcome: a successful exec closes the child's end and
    // the parent reads end of file, while a failure sends its text first.
    if (pipe2(report, O_CLOEXEC) != 0) {
        s.error = "pipe: " + errno_text();
        return s;
    }
    std::vector<char*> argv;
    // The pointers refer to the strings in `args`, which must stay unchanged until exec.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        s.error = "fork: " + errno_text();
        close(report[0]);
        close(report[1]);
        return s;
    }
    if (pid == 0) {
        close(report[0]);
        if (std::string err = setup(); !err.empty()) child_fails(report[1], err);
        setpgid(0, 0);  // refused, harmlessly, when setup made a session leader
        // Comes after setup, which may still use inherited descriptors, and spares the pipe so
        // that a failed exec can be reported.
        close_other_descriptors(report[1]);
        execv(path.c_str(), argv.data());
        child_fails(report[1], "cannot run " + path + ": " + errno_text());
    }
    // If the parent kept its own write end open, the read below would not reach end of file.
    close(report[1]);
    std::string err;
    char buf[256];
    for (;;) {
        ssize_t n = read(report[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        err.append(buf, static_cast<std::size_t>(n));
    }
    close(report[0]);
    s.pid = pid;
    if (!err.empty()) {
        int status = 0;
        // The failed child is reaped at once, and the pid goes back to -1 because there is nothing
        // left to wait for.
        waitpid(pid, &status, 0);
        s.pid = -1;
        s.error = err;
    }
    return s;
}

std::optional<int> wait_for_exit(pid_t pid, int timeout_ms, const std::function<void(int)>& idle) {
    constexpr int step_ms = 5;
    // `waited` adds up the idle steps, not clock time. A timeout of 12 ms is checked at 0, 5, 10
    // and 15, and the last check gives up.
    for (int waited = 0;; waited += step_ms) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            kill(-pid, SIGKILL);  // anything the program left behind in its group
            return status;
        }
        if (r < 0 && errno != EINTR) return status;
        // Tested after waitpid, so a program that ended during the last step still counts as
        // finished.
        if (waited >= timeout_ms) break;
        idle(step_ms);
    }
    // The negative pid addresses the process group, descendants included; the second call targets
    // the child itself.
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    int status = 0;
    // Blocks until the killed child is reaped. Its status is dropped, since an empty result is
    // what tells callers of the timeout.
    waitpid(pid, &status, 0);
    return std::nullopt;
}

}  // namespace recio::e2e
