#include "byte_lines.h"

#include <algorithm>
#include <array>

namespace recio::records {
namespace {

constexpr char hex_digits[] = "0123456789abcdef";

bool printable(unsigned char c) { return c >= 0x20 && c <= 0x7e; }

const char* plural(std::uint64_t n, const char* one, const char* more) { return n == 1 ? one : more; }

}  // namespace

void Listing::header(std::uint64_t number, std::uint64_t length, std::uint64_t file_offset) {
  std::fprintf(out_, "record %llu: length %llu, file offset %llu\n",
               static_cast<unsigned long long>(number), static_cast<unsigned long long>(length),
               static_cast<unsigned long long>(file_offset));
}

// Two blanks, the offset in at least 8 hex digits, then 16 columns of " hh" (blank where the
// line is short), two blanks and the text between bars: every line of a record is as wide as
// its first, and the bars show blanks at the ends of the text.
void Listing::line(std::uint64_t offset, const unsigned char* bytes, std::size_t n) {
  std::array<char, 3 * bytes_per_line + 2 + bytes_per_line + 2 + 1> rest{};
  std::size_t at = 0;
  for (std::size_t i = 0; i < bytes_per_line; ++i) {
    rest[at++] = ' ';
    rest[at++] = i < n ? hex_digits[bytes[i] >> 4] : ' ';
    rest[at++] = i < n ? hex_digits[bytes[i] & 0xf] : ' ';
  }
  rest[at++] = ' ';
  rest[at++] = ' ';
  rest[at++] = '|';
  for (std::size_t i = 0; i < n; ++i) rest[at++] = printable(bytes[i]) ? static_cast<char>(bytes[i]) : '.';
  rest[at++] = '|';
  rest[at++] = '\n';
  std::fprintf(out_, "  %08llx ", static_cast<unsigned long long>(offset));
  std::fwrite(rest.data(), 1, at, out_);
}

std::uint64_t Listing::bytes(ByteSource& in, std::uint64_t count, std::uint64_t first_offset) {
  std::array<unsigned char, bytes_per_line> chunk{};
  std::uint64_t done = 0;
  while (done < count && !failed()) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(bytes_per_line, count - done));
    const std::size_t got = in.take(chunk.data(), want);
    if (got > 0) line(first_offset + done, chunk.data(), got);
    done += got;
    if (got < want) break;
  }
  return done;
}

void Listing::summary(std::uint64_t records, std::uint64_t file_bytes) {
  std::fprintf(out_, "%llu %s, ", static_cast<unsigned long long>(records),
               plural(records, "record", "records"));
  summary(file_bytes);
}

void Listing::summary(std::uint64_t file_bytes) {
  std::fprintf(out_, "%llu %s\n", static_cast<unsigned long long>(file_bytes),
               plural(file_bytes, "byte", "bytes"));
}

}  // namespace recio::records
