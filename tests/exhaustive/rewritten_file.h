#pragma once
// The file of a check's file layout: connected to its unit at the first statement, written
// anew for each statement and read from its start, deleted at the end.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "recio/recio.h"

namespace recio::exhaustive {

class RewrittenFile {
 public:
  // name: the check's own, so that the files of several checks never meet.
  RewrittenFile(int32_t unit, const char* name) : unit_(unit), name_(name) {}

  // The file holds the text, and the unit reads it from its start.
  void refill(const std::string& text) {
    if (path_.empty()) {
      path_ = (std::filesystem::temp_directory_path() / (name_ + "-" + std::to_string(::getpid()) + ".dat")).string();
      const int made = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      ::close(made);
      open_unit(unit_, path_.data(), static_cast<int32_t>(path_.size()));
    }
    const int descriptor = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    size_t written = 0;
    while (written < text.size()) {
      const ssize_t n = ::write(descriptor, text.data() + written, text.size() - written);
      if (n <= 0) break;
      written += static_cast<size_t>(n);
    }
    ::close(descriptor);
    rewind_unit(unit_, 0);
  }

  void disconnect() {
    if (path_.empty()) return;
    const OpenText deleted{"DELETE", 6};
    close_unit(unit_, deleted, 0);
  }

 private:
  int32_t unit_;
  std::string name_;
  std::string path_;
};

}  // namespace recio::exhaustive
