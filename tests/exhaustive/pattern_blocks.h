#pragma once
// Running a check over a range of 4-byte real patterns on several threads: the command line
// "[threads] [first_pattern_hex] [last_pattern_hex]", blocks of 2^20 patterns handed out in
// turn, and a line of progress every 2^28 patterns.

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace recio::exhaustive {

struct PatternRange {
  unsigned threads = 0;
  uint64_t first = 0;
  uint64_t last = 0xFFFFFFFFull;
};

// False, with the usage on standard error, when the arguments are wrong.
inline bool parse_pattern_range(int argc, char** argv, PatternRange& range) {
  const unsigned hardware = std::thread::hardware_concurrency();
  range.threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : (hardware == 0 ? 2 : hardware);
  range.first = argc > 2 ? std::strtoull(argv[2], nullptr, 16) : 0;
  range.last = argc > 3 ? std::strtoull(argv[3], nullptr, 16) : 0xFFFFFFFFull;
  if (range.threads != 0 && range.first <= range.last && range.last <= 0xFFFFFFFFull) return true;
  std::fprintf(stderr, "usage: %s [threads] [first_pattern_hex] [last_pattern_hex]\n", argv[0]);
  return false;
}

// The one lock of the output lines, for reports of mismatches too.
inline std::mutex& output_lock() {
  static std::mutex lock;
  return lock;
}

// Calls check(begin, end) for every block of the range, on range.threads threads; check
// adds its mismatches to `mismatches`. Returns the number of patterns checked.
template <typename Check>
uint64_t check_pattern_blocks(const PatternRange& range, const std::atomic<uint64_t>& mismatches, Check check) {
  constexpr uint64_t block_size = uint64_t{1} << 20;
  constexpr uint64_t progress_every = uint64_t{1} << 28;
  std::atomic<uint64_t> next_block{0};
  std::atomic<uint64_t> checked{0};
  const uint64_t block_count = (range.last - range.first) / block_size + 1;
  auto work = [&] {
    for (uint64_t block = next_block++; block < block_count; block = next_block++) {
      const uint64_t begin = range.first + block * block_size;
      const uint64_t end = std::min(range.last + 1, begin + block_size);
      check(begin, end);
      const uint64_t done = checked += end - begin;
      if (done / progress_every == (done - (end - begin)) / progress_every) continue;
      std::lock_guard<std::mutex> guard(output_lock());
      std::printf("%" PRIu64 " of %" PRIu64 " patterns checked, %" PRIu64 " mismatches\n", done,
                  range.last - range.first + 1, mismatches.load());
      std::fflush(stdout);
    }
  };
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < range.threads; ++i) workers.emplace_back(work);
  for (std::thread& worker : workers) worker.join();
  return checked.load();
}

}  // namespace recio::exhaustive
