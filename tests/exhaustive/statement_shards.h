#pragma once
// Running a check of 4-byte real patterns through the statement calls, the way a program
// makes them: in several processes, each started as a program starts (its units set up and
// its floating-point traps armed by recio's start-up) and each making one statement at a
// time. Blocks of 2^20 patterns are handed out in turn through memory the processes share;
// a line of progress is told every 2^28 patterns.
//
// Command line: [processes] [first_pattern_hex] [last_pattern_hex] [route ...]; no route
// names every route of the check.
//
// A trap or any other run-time error ends the process that met it with recio's report on
// standard error; the process then tells which patterns and route were in progress, and the
// check fails.

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "recio/io/io_statement.h"
#include "recio/io/unit_table.h"
#include "recio/recio.h"
#include "recio/rt/startup.h"
#include "recio/rt/termination.h"

namespace recio::exhaustive {

constexpr uint64_t shard_block_size = uint64_t{1} << 20;
constexpr uint64_t shard_progress_every = uint64_t{1} << 28;
constexpr uint64_t most_reported_mismatches = 20;

// What the processes share.
struct SharedCounts {
  std::atomic<uint64_t> next_block{0};
  std::atomic<uint64_t> checked{0};
  std::atomic<uint64_t> mismatches{0};
  std::atomic<uint64_t> reported{0};
  std::atomic<uint64_t> taken{0};  // what the check counts besides (see its summary)
};
static_assert(std::atomic<uint64_t>::is_always_lock_free, "the counters are shared between processes");

// One line to standard output in one write, so that the lines of the processes never mix.
inline void say(const char* format, ...) {
  char line[512];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  if (length > 0 && ::write(1, line, static_cast<size_t>(std::min<int>(length, sizeof line - 1))) < 0) {
    // Nothing to be done about a lost line: the summary still counts.
  }
}

// The route and patterns of the statement in progress in this process.
struct InProgress {
  const char* route = "";
  uint64_t first = 0;
  uint64_t last = 0;
};

struct ShardCheck {
  // The routes of the check and the chosen ones.
  std::vector<std::string> route_names;
  std::vector<bool> chosen;
  unsigned processes = 0;
  uint64_t first = 0;
  uint64_t last = 0xFFFFFFFFull;
  SharedCounts* counts = nullptr;
  InProgress in_progress;

  void mismatch(uint64_t pattern, const char* route, const char* got, size_t got_length, const char* expected,
                size_t expected_length) {
    ++counts->mismatches;
    if (counts->reported++ >= most_reported_mismatches) return;
    say("mismatch at %08" PRIX64 " (%s): statement \"%.*s\", reference \"%.*s\"\n", pattern, route,
        static_cast<int>(got_length), got, static_cast<int>(expected_length), expected);
  }
};

inline ShardCheck shard_check;

// The shard ended otherwise than by its main routine's return: a report is on standard
// error; say what was in progress.
inline void tell_what_was_in_progress(int status) {
  if (status == 0) return;
  const InProgress& now = shard_check.in_progress;
  say("process %d stopped with status %d in route %s, patterns %08" PRIX64 " to %08" PRIX64 "\n",
      static_cast<int>(::getpid()), status, now.route, now.first, now.last);
}

// Calls check_block(begin, end) for every block handed to this process, in a process started
// as a program: returns when no block is left.
template <typename CheckBlock>
void check_handed_blocks(CheckBlock check_block) {
  ShardCheck& check = shard_check;
  const uint64_t block_count = (check.last - check.first) / shard_block_size + 1;
  for (uint64_t block = check.counts->next_block++; block < block_count; block = check.counts->next_block++) {
    const uint64_t begin = check.first + block * shard_block_size;
    const uint64_t end = std::min(check.last + 1, begin + shard_block_size);
    check_block(begin, end);
    const uint64_t done = check.counts->checked += end - begin;
    if (done / shard_progress_every != (done - (end - begin)) / shard_progress_every) {
      say("%" PRIu64 " of %" PRIu64 " patterns checked, %" PRIu64 " mismatches\n", done,
          check.last - check.first + 1, check.counts->mismatches.load());
    }
  }
}

// Parses the command line, starts the processes, each running program_main under recio's
// start-up, and waits for them. Returns the exit status of the check: 0 when every process
// ended normally and nothing mismatched; tells the figures.
inline int run_shard_check(int argc, char** argv, const std::vector<std::string>& route_names,
                           const char* taken_meaning) {
  ShardCheck& check = shard_check;
  check.route_names = route_names;
  const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
  check.processes = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : static_cast<unsigned>(cores > 0 ? cores : 2);
  check.first = argc > 2 ? std::strtoull(argv[2], nullptr, 16) : 0;
  check.last = argc > 3 ? std::strtoull(argv[3], nullptr, 16) : 0xFFFFFFFFull;
  check.chosen.assign(route_names.size(), argc <= 4);
  bool names_known = true;
  for (int i = 4; i < argc; ++i) {
    bool known = false;
    for (size_t r = 0; r < route_names.size(); ++r) {
      if (route_names[r] == argv[i]) check.chosen[r] = known = true;
    }
    if (!known) std::fprintf(stderr, "no route %s\n", argv[i]);
    names_known = names_known && known;
  }
  if (check.processes == 0 || check.first > check.last || check.last > 0xFFFFFFFFull || !names_known) {
    std::fprintf(stderr, "usage: %s [processes] [first_pattern_hex] [last_pattern_hex] [route ...]\nroutes:", argv[0]);
    for (const std::string& name : route_names) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  void* shared = ::mmap(nullptr, sizeof(SharedCounts), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    std::perror("mmap");
    return 2;
  }
  check.counts = new (shared) SharedCounts;
  std::fflush(nullptr);
  const auto started = std::chrono::steady_clock::now();
  std::vector<pid_t> children;
  for (unsigned i = 0; i < check.processes; ++i) {
    const pid_t child = ::fork();
    if (child < 0) {
      std::perror("fork");
      break;
    }
    if (child == 0) {
      set_process_exit(tell_what_was_in_progress);
      char* program_argv[] = {argv[0], nullptr};
      run_program(1, program_argv, program_main, {set_up_units, end_of_run});
    }
    children.push_back(child);
  }
  int failed_processes = children.size() == check.processes ? 0 : 1;
  for (pid_t child : children) {
    int status = 0;
    if (::waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed_processes;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::string chosen_names;
  size_t chosen_count = 0;
  for (size_t r = 0; r < route_names.size(); ++r) {
    if (!check.chosen[r]) continue;
    chosen_names += (chosen_count++ == 0 ? "" : " ") + route_names[r];
  }
  say("routes (%zu): %s\n", chosen_count, chosen_names.c_str());
  say("done: %" PRIu64 " patterns of %08" PRIX64 " to %08" PRIX64 " checked on each of %zu routes by %u processes, %" PRIu64
      " mismatches, %d processes stopped early; %" PRIu64 " %s; %.1f s\n",
      check.counts->checked.load(), check.first, check.last, chosen_count, check.processes,
      check.counts->mismatches.load(), failed_processes, check.counts->taken.load(), taken_meaning, seconds);
  const bool all_checked = check.counts->checked.load() == check.last - check.first + 1;
  return check.counts->mismatches.load() == 0 && failed_processes == 0 && all_checked ? 0 : 1;
}

}  // namespace recio::exhaustive
