#pragma once
// The values every whole-process benchmark writes and reads, and the small command-line
// helpers the programs share. recio-bench and the plain C programs it is measured against
// all include this header, so they work on the same numbers in the same order.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace recio_bench {

// Exact powers of ten as doubles: every one up to 10^22 is representable, these reach 10^10.
constexpr double p10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};

// A linear congruential sequence modulo 2^32, started at 1.
class ValueGenerator {
 public:
  // Reals of 7 significant digits with magnitudes from 1e-10 to just below 1e11, of either
  // sign: both the fixed and the exponent form of list-directed output occur.
  float next_list_value() {
    const uint32_t u = next();
    const double mant = 1.0 + static_cast<double>(u % 9000000u) / 1000000.0;
    const int e = static_cast<int>((u >> 24) % 21u) - 10;
    const double d = e >= 0 ? mant * p10[e] : mant / p10[-e];
    float v = static_cast<float>(d);
    if ((u >> 23) & 1u) v = -v;
    return v;
  }

  // Reals from 0 up to 10, the range an F7.5 field shows (the few that round to 10 do not).
  float next_format_value() {
    const uint32_t u = next();
    return static_cast<float>(static_cast<double>(u % 10000000u) / 1000000.0);
  }

 private:
  uint32_t next() {
    state = state * 1103515245u + 12345u;
    return state;
  }
  uint32_t state = 1;
};

// The value count of a command line: a decimal number from 1 to 10^9, else 0.
inline long parse_count(const char* text) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || n < 1 || n > 1000000000L) return 0;
  return n;
}

// Statements of the benchmarks hand the runtime this many items at a time.
constexpr long list_items_per_statement = 50;
constexpr long format_items_per_statement = 30;

// The list layout recio-bench writes: four values to a line, and a shorter line closing
// every statement's group.
constexpr long list_values_per_line = 4;
inline bool list_line_ends_after(long i, long group) {
  return (i + 1) % list_values_per_line == 0 || i + 1 == group;
}

// The sum of the values read, in double and in file order, taken by every reading program
// that keeps its values in an array. Out of line, so that each program's loop is the same
// code: inlined into a large caller, the sum was kept in memory between additions, which
// cost one program several times what the others paid.
[[gnu::noinline]] inline double sum_in_file_order(const float* values, size_t count) {
  double sum = 0.0;
  for (size_t i = 0; i < count; ++i) sum += values[i];
  return sum;
}

// What the reading programs print: the count of values read, the sum with 7 significant
// digits (the digits recio-bench list-read shows) and the sum's exact value in hexadecimal.
inline void print_count_and_sum(long count, float sum) {
  std::printf("%ld %.6E %a\n", count, static_cast<double>(sum), static_cast<double>(sum));
}

[[noreturn]] inline void exit_with_usage(const char* program, const char* arguments) {
  std::fprintf(stderr, "usage: %s %s\n", program, arguments);
  std::exit(2);
}

// The count of a comparison program's command line "N FILE"; a wrong line ends the program.
inline long count_of_command_line(int argc, char** argv) {
  const long n = argc == 3 ? parse_count(argv[1]) : 0;
  if (n == 0) exit_with_usage(argv[0], "N FILE");
  return n;
}

// The FILE of that command line opened in the mode; a file that does not open ends the
// program with status 1.
inline std::FILE* open_file_of_command_line(char** argv, const char* mode) {
  std::FILE* file = std::fopen(argv[2], mode);
  if (file == nullptr) {
    std::perror(argv[2]);
    std::exit(1);
  }
  return file;
}

constexpr size_t line_end_length = 2;  // CR LF

// A line end at out; returns where the next character goes.
inline char* end_line(char* out) {
  std::memcpy(out, "\r\n", line_end_length);
  return out + line_end_length;
}

// A file built whole in memory and written with one call: room for n values of at most
// value_room characters each, and a line end after each of them, the most there can be.
// The program builds it through a pointer of its own, as a local keeps it in a register.
struct WholeFile {
  WholeFile(long n, size_t value_room) : bytes(static_cast<size_t>(n) * (value_room + line_end_length)) {}

  // Writes the bytes up to end as the whole of the FILE of the command line; returns the exit
  // status.
  int write(char** argv, const char* end) const {
    const size_t size = static_cast<size_t>(end - bytes.data());
    std::FILE* file = open_file_of_command_line(argv, "wb");
    const bool written = std::fwrite(bytes.data(), 1, size, file) == size;
    return std::fclose(file) == 0 && written ? 0 : 1;
  }

  std::vector<char> bytes;
};

// Unformatted files: a record is a 4-byte little-endian count of its bytes, the bytes, and
// the count again. The items files hold records of this many 4-byte reals (one statement's).
constexpr long unformatted_items_per_statement = 50;
constexpr size_t length_marker_size = 4;

// One unformatted record of count 4-byte reals to file, as stdio writes it; false when a write
// fails.
inline bool write_unformatted_record(std::FILE* file, const float* values, size_t count) {
  const uint32_t length = static_cast<uint32_t>(count * sizeof(float));  // little-endian host
  return std::fwrite(&length, sizeof length, 1, file) == 1 &&
         std::fwrite(values, sizeof(float), count, file) == count &&
         std::fwrite(&length, sizeof length, 1, file) == 1;
}

// Direct-access text files: one F16.6 value a record, each record its 16 characters and CR LF.
constexpr int direct_record_length = 16;
constexpr size_t direct_record_size = direct_record_length + line_end_length;

// The record numbers direct-read visits: a second linear congruential sequence modulo 2^32,
// started at 7, its upper bits taken modulo the record count; records from 1 on.
class RecordPicker {
 public:
  explicit RecordPicker(long records) : records(static_cast<uint32_t>(records)) {}
  long next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<long>((state >> 8) % records) + 1;
  }

 private:
  uint32_t records;
  uint32_t state = 7;
};

}  // namespace recio_bench
