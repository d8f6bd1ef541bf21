#pragma once
// Runs every script (case or session) of one file and prints PASS or FAIL with its report
// for each, and gives the runner's exit status; the two runners share it.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "recio/recio.h"
#include "workspace.hpp"

namespace recio::e2e {

// The exit status of a runner.
constexpr int status_all_passed = 0;
constexpr int status_some_failed = 1;  // or a file could not be read or parsed
constexpr int status_unusable = 2;     // the command line is wrong

// Shows the usage on standard error; returns the status of a wrong command line.
inline int usage_error(const char* usage) {
  std::fputs(usage, stderr);
  return status_unusable;
}

// Prints the version line of a runner ("recio-e2e (recio) 1.0.0") on standard output.
inline int print_version(const char* runner) {
  std::printf("%s (recio) %s\n", runner, RECIO_VERSION_STRING);
  return std::fflush(stdout) == 0 ? status_all_passed : status_some_failed;
}

// Takes "--case N" at argv[i] (and its value), which picks the N-th script of every file
// (counted from 1); false when argv[i] is something else. A value that is not a count above 0
// leaves `only` at 0, which the caller refuses.
inline bool take_case_option(std::size_t& only, bool& given, int argc, char** argv, int& i) {
  if (std::string_view(argv[i]) != "--case" || i + 1 >= argc) return false;
  given = true;
  only = 0;
  for (const char* p = argv[++i]; *p; ++p) {
    if (*p < '0' || *p > '9' || only > 100000) return (only = 0, true);
    only = only * 10 + static_cast<std::size_t>(*p - '0');
  }
  return true;
}

// parse turns the file's text into a parsed file with an `error` text; scripts_of gives its
// scripts (each with a `name`); run runs one and returns its report, empty when it passed.
// only, when above 0, runs the only-th script of the file alone.
template <typename Parse, typename ScriptsOf, typename Run>
bool run_script_file(const std::string& path, Parse parse, ScriptsOf scripts_of, Run run,
                     std::size_t only = 0) {
    auto text = read_file(path);
    if (!text) {
        std::printf("ERROR %s: cannot read the file\n", path.c_str());
        return false;
    }
    auto file = parse(*text);
    if (!file.error.empty()) {
        std::printf("ERROR %s: %s\n", path.c_str(), file.error.c_str());
        return false;
    }
    const auto& scripts = scripts_of(file);
    if (only > scripts.size()) {
        std::printf("ERROR %s: --case %zu, but the file holds %zu\n", path.c_str(), only,
                    scripts.size());
        return false;
    }
    bool all = true;
    for (std::size_t n = 1; n <= scripts.size(); ++n) {
        if (only != 0 && n != only) continue;
        const auto& script = scripts[n - 1];
        std::string report = run(script);
        std::printf("%s %s: %s\n", report.empty() ? "PASS" : "FAIL", path.c_str(), script.name.c_str());
        if (!report.empty()) {
            std::fputs(report.c_str(), stdout);
            all = false;
        }
    }
    return all;
}

// run_file runs one file and returns false when any of its scripts failed or the file is
// unusable; every file is run. Returns the runner's exit status.
template <typename RunFile>
int run_files(const std::vector<std::string>& paths, RunFile run_file) {
  bool all = true;
  for (const std::string& path : paths) all = run_file(path) && all;
  return all ? status_all_passed : status_some_failed;
}

}  // namespace recio::e2e
