// recio-records: lists the records of a file written by an unformatted, direct or binary unit
// (number, length, bytes in hex and as text), for checking the bytes a program wrote.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "recio/recio.h"

#include "byte_lines.h"
#include "byte_source.h"
#include "record_walks.h"
#include "records_options.h"

namespace recio::records {
namespace {

// The exit statuses.
enum Status : int {
  status_listed = 0,
  status_malformed = 1,
  status_command_line = 2,
  status_unreadable = 3,
};

int fail(int status, const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "recio-records: %s\n", message.c_str());
  return status;
}

// Why a file cannot be listed before a byte of it is read, or empty when it can be opened.
std::string open_error(const std::string& name, std::FILE*& file) {
  std::error_code ec;
  const auto st = std::filesystem::status(name, ec);
  if (st.type() == std::filesystem::file_type::not_found) return "no such file";
  if (st.type() == std::filesystem::file_type::directory) return "is a directory";
  errno = 0;
  file = std::fopen(name.c_str(), "rb");
  if (file) return {};
  return errno == EACCES ? "permission denied" : "cannot be opened";
}

int run(int argc, const char* const* argv) {
  const ParsedCommandLine cl = parse_command_line(argc, argv);
  if (cl.help || cl.version) {
    if (cl.help) std::fputs(help_text, stdout);
    else std::fputs("recio-records (recio) " RECIO_VERSION_STRING "\n", stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout)
               ? status_listed
               : fail(status_unreadable, "the listing could not be written");
  }
  if (!cl.error.empty()) return fail(status_command_line, cl.error + "; " + usage_line);

  const std::string& name = cl.options.file;
  std::FILE* file = nullptr;
  if (const std::string why = open_error(name, file); !why.empty())
    return fail(status_unreadable, name + ": " + why);
  ByteSource in(file);
  Listing out(stdout);
  const WalkResult r = walk_records(in, cl.options, out);
  std::fclose(file);
  if (std::fflush(stdout) != 0 || out.failed())
    return fail(status_unreadable, "the listing could not be written");
  switch (r.end) {
    case WalkEnd::listed: return status_listed;
    case WalkEnd::malformed: return fail(status_malformed, name + ": " + r.message);
    case WalkEnd::unreadable: return fail(status_unreadable, name + ": " + r.message);
  }
  return status_listed;
}

}  // namespace
}  // namespace recio::records

int main(int argc, char** argv) { return recio::records::run(argc, argv); }
