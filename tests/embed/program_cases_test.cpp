// The five programs' routines run under run_main in this process, one run per case of their
// case files, byte-exact: standard output, standard error, the status and the files after.
// A case whose run ends in a floating-point trap ends the process (see run_test.cpp) and is
// left to the case runner, as are the cases that start the program with a closed standard
// stream or a file size limit, which only a new process can have.

#include <dlfcn.h>

#include <filesystem>
#include <ostream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "case_file.hpp"
#include "recio/recio.h"
#include "redirected_run.h"

namespace recio::embed_test {
namespace {

struct EmbeddedProgram {
  const char* name;
  const char* module;
};

// The test's name shows the program.
[[maybe_unused]] void PrintTo(const EmbeddedProgram& program, std::ostream* out) { *out << program.name; }

// A program loaded afresh: its variables are zero, as in a new process.
class LoadedProgram {
 public:
  explicit LoadedProgram(const char* module) : handle_(dlopen(module, RTLD_NOW | RTLD_LOCAL)) {}
  ~LoadedProgram() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  LoadedProgram(const LoadedProgram&) = delete;
  LoadedProgram& operator=(const LoadedProgram&) = delete;
  // The program's main routine, int program_main().
  int (*main_routine() const)() {
    return handle_ == nullptr ? nullptr : reinterpret_cast<int (*)()>(dlsym(handle_, "_Z12program_mainv"));
  }

 private:
  void* handle_;
};

bool runs_in_process(const e2e::Case& c) {
  const bool trapped = c.expected_stderr.find(": MATH") != std::string::npos;
  return c.closed_streams.empty() && !c.file_size_limit && !trapped;
}

// Runs every case of the program's case files; returns how many ran.
int run_cases_of(const EmbeddedProgram& program) {
  int ran = 0;
  const std::filesystem::path dir = std::filesystem::path(RECIO_CASES) / program.name;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".case") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const e2e::CaseFile parsed = e2e::parse_case_file(e2e::read_file(file.string()).value_or(""));
    EXPECT_EQ(parsed.error, "") << file;
    for (const e2e::Case& c : parsed.cases) {
      if (!runs_in_process(c)) continue;
      SCOPED_TRACE(file.filename().string() + ": " + c.name);
      e2e::Workspace workspace;
      if (!workspace.ok()) {
        ADD_FAILURE() << workspace.error();
        continue;
      }
      for (const e2e::FileState& f : c.files_before)
        e2e::write_file(workspace.work_dir() + "/" + f.name, f.content.value_or(""));
      std::vector<std::string> words{c.program};
      words.insert(words.end(), c.args.begin(), c.args.end());
      std::vector<char*> argv;
      for (std::string& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);

      LoadedProgram loaded(program.module);
      if (loaded.main_routine() == nullptr) {
        ADD_FAILURE() << "cannot load " << program.module << ": " << dlerror();
        return ran;
      }
      RedirectedRun run(workspace, c.stdin_bytes);
      const int status = run_main(loaded.main_routine(), static_cast<int>(words.size()), argv.data());
      const StreamBytes bytes = run.finish();

      EXPECT_EQ(status, c.expected_status);
      EXPECT_EQ(bytes.out, c.expected_stdout);
      EXPECT_EQ(bytes.err, c.expected_stderr);
      for (const e2e::FileState& f : c.files_after)
        EXPECT_EQ(e2e::read_file(workspace.work_dir() + "/" + f.name), f.content) << f.name;
      ++ran;
    }
  }
  return ran;
}

class ProgramCases : public testing::TestWithParam<EmbeddedProgram> {};

TEST_P(ProgramCases, every_case_runs_byte_exact_in_one_process) {
  // Each program has cases that run in this process (a few at least, more than one so that a
  // second run proves the first left nothing behind).
  EXPECT_GE(run_cases_of(GetParam()), 2);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramCases,
                         testing::Values(EmbeddedProgram{"seriesstat", RECIO_MODULE_seriesstat},
                                         EmbeddedProgram{"inclineforce", RECIO_MODULE_inclineforce},
                                         EmbeddedProgram{"segmentshift", RECIO_MODULE_segmentshift},
                                         EmbeddedProgram{"cramer3", RECIO_MODULE_cramer3},
                                         EmbeddedProgram{"trimat", RECIO_MODULE_trimat}),
                         [](const testing::TestParamInfo<EmbeddedProgram>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recio::embed_test
