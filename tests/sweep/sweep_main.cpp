// recio-sweep: runs each of the five programs once cleanly and then once for every call of
// each kind at the system-call seam that its run makes (open, read, write, seek, cut,
// close), with that call failing by each of the errors a disk, a pipe or a device gives.
//
//   recio-sweep --bin DIR
//
// Every run must end with status 0 and the clean run's bytes, or with status 1 and a
// run-time error report; never by a signal or a hang. An interrupted call or a descriptor
// that is not ready (EINTR, EAGAIN) on a read, a write or an open is retried: those runs
// end with the clean run's bytes. The bytes of standard output and of every file are the
// clean run's up to the failure: nothing written before it is lost.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "workspace.hpp"

namespace recio::e2e {
namespace {

constexpr int timeout_ms = 10000;

struct ProgramRun {
  const char* program;
  std::string stdin_bytes;
  std::vector<FileState> files_before;
  std::vector<std::string> files_after;  // the files whose bytes are compared
};

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

std::vector<ProgramRun> program_runs() {
  return {
      {"seriesstat", "1 50 1\r\n", {}, {}},
      // An old sila.dat is cut where the forces begin: the run seeks and cuts as well.
      {"inclineforce", "0.5 0.3\r\n60\r\n",
       {{"mase.dat", repeated("2.0 3.0\r\n", 30)}, {"sila.dat", "old contents\r\n"}},
       {"mase.dat", "sila.dat"}},
      {"segmentshift", "5\r\n1\r\n2\r\n3\r\n4\r\n5\r\n2 4\r\n", {}, {}},
      {"cramer3", "1 1 1 6\r\n2 -1 1 3\r\n1 2 -1 2\r\n", {}, {}},
      {"trimat", "2\r\n1 2\r\n3 4\r\n", {}, {}},
  };
}

struct Failure {
  std::string kind;
  long call = 0;
  int error = 0;
};

struct Outcome {
  std::string error;  // the run could not be made
  std::optional<int> status;
  std::string stdout_bytes, stderr_bytes;
  std::map<std::string, std::optional<std::string>> files;
  std::map<std::string, long> counts;
};

std::map<std::string, long> parse_counts(const std::string& text) {
  std::map<std::string, long> counts;
  std::istringstream in(text);
  std::string kind;
  long n = 0;
  while (in >> kind >> n) counts[kind] = n;
  return counts;
}

std::string redirect(const std::string& path, int target, int flags) {
  int fd = open(path.c_str(), flags, 0600);
  if (fd < 0 || dup2(fd, target) < 0) return "cannot open " + path;
  close(fd);
  return {};
}

Outcome run(const std::string& bin, const ProgramRun& p, const std::optional<Failure>& failure) {
  Outcome o;
  Workspace ws;
  if (!ws.ok()) {
    o.error = ws.error();
    return o;
  }
  const std::string in = ws.side_path("stdin"), out = ws.side_path("stdout"), err = ws.side_path("stderr"),
                    counts = ws.side_path("counts");
  write_file(in, p.stdin_bytes);
  for (const FileState& f : p.files_before) write_file(ws.work_dir() + "/" + f.name, *f.content);
  std::vector<std::string> args{std::string(p.program) + "-sweep", "--counts", counts};
  if (failure) {
    args.insert(args.end(), {"--fail", failure->kind, std::to_string(failure->call), std::to_string(failure->error)});
  }
  args.push_back("--");
  Spawned child = spawn(bin + "/" + args[0], args, [&]() -> std::string {
    if (chdir(ws.work_dir().c_str()) != 0) return "cannot enter " + ws.work_dir();
    if (auto e = redirect(in, 0, O_RDONLY); !e.empty()) return e;
    if (auto e = redirect(out, 1, O_WRONLY | O_CREAT | O_TRUNC); !e.empty()) return e;
    return redirect(err, 2, O_WRONLY | O_CREAT | O_TRUNC);
  });
  if (!child.error.empty()) {
    o.error = child.error;
    return o;
  }
  o.status = wait_for_exit(child.pid, timeout_ms, [](int ms) { usleep(static_cast<useconds_t>(ms) * 1000); });
  o.stdout_bytes = read_file(out).value_or("");
  o.stderr_bytes = read_file(err).value_or("");
  for (const std::string& name : p.files_after) o.files[name] = read_file(ws.work_dir() + "/" + name);
  o.counts = parse_counts(read_file(counts).value_or(""));
  return o;
}

bool starts_with(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// The bytes of a run that stopped: the clean run's bytes up to some point, and for standard
// output the line end written after a report.
bool is_cut_short(const std::string& actual, const std::string& clean, bool line_end_may_follow) {
  if (starts_with(clean, actual)) return true;
  if (!line_end_may_follow || actual.size() < 2 || actual.compare(actual.size() - 2, 2, "\r\n") != 0) return false;
  return starts_with(clean, actual.substr(0, actual.size() - 2));
}

// Why the run under the failure is not sound, or empty.
std::string judge(const ProgramRun& p, const Failure& failure, const Outcome& clean, const Outcome& o) {
  if (!o.error.empty()) return o.error;
  if (!o.status) return "did not end (killed after the timeout)";
  if (!WIFEXITED(*o.status)) return "ended by " + describe_wait_status(*o.status);
  const int status = WEXITSTATUS(*o.status);
  const bool retried = (failure.error == EINTR || failure.error == EAGAIN) &&
                       (failure.kind == "read" || failure.kind == "write" || (failure.kind == "open" && failure.error == EINTR));
  if (status == 0) {
    if (o.stdout_bytes != clean.stdout_bytes) return "status 0, but standard output differs from the clean run";
    if (!o.stderr_bytes.empty()) return "status 0, but something was written to standard error";
    if (o.files != clean.files) return "status 0, but a file differs from the clean run";
    return {};
  }
  if (retried) return "exit status " + std::to_string(status) + " where the call is retried";
  if (status != 1) return "exit status " + std::to_string(status);
  // The report itself may be the write that failed.
  if (!o.stderr_bytes.empty() && !starts_with(o.stderr_bytes, "\r\nrun-time error "))
    return "status 1 without a report on standard error";
  if (o.stderr_bytes.empty() && failure.kind != "write") return "status 1 without a report on standard error";
  if (!is_cut_short(o.stdout_bytes, clean.stdout_bytes, true)) return "standard output lost bytes written before the failure";
  for (const auto& [name, bytes] : o.files) {
    const std::optional<std::string>& clean_bytes = clean.files.at(name);
    const FileState* before = nullptr;
    for (const FileState& f : p.files_before)
      if (f.name == name) before = &f;
    if (before && bytes == before->content) continue;
    if (!bytes || !clean_bytes || !is_cut_short(*bytes, *clean_bytes, false))
      return "file " + name + " lost bytes written before the failure";
  }
  return {};
}

}  // namespace
}  // namespace recio::e2e

int main(int argc, char** argv) {
  using namespace recio::e2e;
  if (argc != 3 || std::string(argv[1]) != "--bin") {
    std::fputs("usage: recio-sweep --bin DIR\n", stderr);
    return 2;
  }
  // The programs run in their own working directories: a relative DIR is resolved first.
  char* resolved = realpath(argv[2], nullptr);
  const std::string bin = resolved != nullptr ? resolved : argv[2];
  std::free(resolved);
  const int errors[] = {EIO, ENOSPC, EPIPE, EINTR, EAGAIN};
  int runs = 0, faults = 0;
  for (const ProgramRun& p : program_runs()) {
    const Outcome clean = run(bin, p, std::nullopt);
    if (!clean.error.empty() || !clean.status || !WIFEXITED(*clean.status) || WEXITSTATUS(*clean.status) != 0 ||
        clean.counts.empty()) {
      std::printf("FAIL %s: the clean run did not end normally %s\n", p.program, clean.error.c_str());
      ++faults;
      continue;
    }
    for (const auto& [kind, count] : clean.counts) {
      for (long call = 1; call <= count; ++call) {
        for (int error : errors) {
          const Failure failure{kind, call, error};
          const Outcome o = run(bin, p, failure);
          ++runs;
          if (std::string why = judge(p, failure, clean, o); !why.empty()) {
            ++faults;
            std::printf("FAIL %s, %s call %ld failing with errno %d: %s\n", p.program, kind.c_str(), call, error,
                        why.c_str());
          }
        }
      }
    }
  }
  std::printf("%d runs, %d faults\n", runs, faults);
  return faults == 0 ? 0 : 1;
}
