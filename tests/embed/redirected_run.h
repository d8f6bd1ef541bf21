#pragma once
// One run in this process with its own working directory and standard streams: standard
// input read from given bytes, standard output and standard error written to files, as a
// process started with its streams redirected would have them. Everything comes back when
// the run is over.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "workspace.hpp"

namespace recio::embed_test {

struct StreamBytes {
  std::string out;
  std::string err;
};

class RedirectedRun {
 public:
  // Enters the workspace's directory with standard input holding stdin_bytes.
  explicit RedirectedRun(const e2e::Workspace& workspace, std::string_view stdin_bytes)
      : side_(workspace.root()), previous_dir_(std::filesystem::current_path()) {
    e2e::write_file(side_ + "/stdin", stdin_bytes);
    std::fflush(nullptr);
    for (int fd = 0; fd < 3; ++fd) saved_[fd] = dup(fd);
    redirect(0, side_ + "/stdin", O_RDONLY);
    redirect(1, side_ + "/stdout", O_WRONLY | O_CREAT | O_TRUNC);
    redirect(2, side_ + "/stderr", O_WRONLY | O_CREAT | O_TRUNC);
    std::filesystem::current_path(workspace.work_dir());
  }

  // Gives the streams and the directory back and returns what the run wrote.
  StreamBytes finish() {
    if (!finished_) {
      finished_ = true;
      std::fflush(nullptr);
      for (int fd = 0; fd < 3; ++fd) {
        dup2(saved_[fd], fd);
        close(saved_[fd]);
      }
      std::filesystem::current_path(previous_dir_);
    }
    return {e2e::read_file(side_ + "/stdout").value_or(""), e2e::read_file(side_ + "/stderr").value_or("")};
  }

  ~RedirectedRun() { finish(); }
  RedirectedRun(const RedirectedRun&) = delete;
  RedirectedRun& operator=(const RedirectedRun&) = delete;

 private:
  static void redirect(int fd, const std::string& path, int flags) {
    const int opened = open(path.c_str(), flags, 0600);
    dup2(opened, fd);
    close(opened);
  }

  std::string side_;
  std::filesystem::path previous_dir_;
  int saved_[3] = {-1, -1, -1};
  bool finished_ = false;
};

}  // namespace recio::embed_test
