#pragma once
// Runs every script (case or session) of one file and prints PASS or FAIL with its report
// for each; the two runners share it.

#include <cstdio>
#include <string>

#include "workspace.hpp"

namespace recio::e2e {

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

}  // namespace recio::e2e
