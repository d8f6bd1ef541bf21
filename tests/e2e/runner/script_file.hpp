#pragma once
// Runs every script (case or session) of one file and prints PASS or FAIL with its report
// for each, and gives the runner's exit status; the two runners share it.

#include <cstdio>
#include <string>
#include <vector>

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

// parse turns the file's text into a parsed file with an `error` text; scripts_of gives its
// scripts (each with a `name`); run runs one and returns its report, empty when it passed.
template <typename Parse, typename ScriptsOf, typename Run>
bool run_script_file(const std::string& path, Parse parse, ScriptsOf scripts_of, Run run) {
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
    bool all = true;
    for (const auto& script : scripts_of(file)) {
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
