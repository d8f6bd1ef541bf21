// Checks to_decimal_digits on all 2^32 four-byte real patterns against the exact path.
// Usage: recio-exhaustive-digits [threads] [first_pattern_hex] [last_pattern_hex]

#include <atomic>
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "recio/edit/decimal_digits.h"

namespace {

bool same_digits(const recio::DecimalDigits& a, const recio::DecimalDigits& b) {
  if (a.finite != b.finite || a.minus != b.minus) return false;
  if (!a.finite) return std::strcmp(a.marker, b.marker) == 0;
  return a.p == b.p && a.count == b.count && std::memcmp(a.digits, b.digits, a.count) == 0;
}

// Patterns are handed out in blocks so that progress can be told as blocks finish.
constexpr uint64_t block_size = uint64_t{1} << 20;
constexpr uint64_t progress_every = uint64_t{1} << 28;
constexpr int max_reported_mismatches = 20;

std::atomic<uint64_t> next_block{0};
std::atomic<uint64_t> checked{0};
std::atomic<uint64_t> mismatches{0};
std::mutex output_lock;

void check_blocks(uint64_t first, uint64_t last) {
  const uint64_t block_count = (last - first) / block_size + 1;
  for (uint64_t block = next_block++; block < block_count; block = next_block++) {
    const uint64_t begin = first + block * block_size;
    const uint64_t end = std::min(last + 1, begin + block_size);
    uint64_t local_mismatches = 0;
    for (uint64_t pattern = begin; pattern < end; ++pattern) {
      const float value = std::bit_cast<float>(static_cast<uint32_t>(pattern));
      const recio::DecimalDigits fast = recio::to_decimal_digits(value);
      const recio::DecimalDigits exact =
          recio::to_decimal_digits_exact(recio::widen_exactly(value));
      if (!same_digits(fast, exact)) {
        ++local_mismatches;
        if (mismatches + local_mismatches <= max_reported_mismatches) {
          std::lock_guard<std::mutex> guard(output_lock);
          std::printf("mismatch at %08" PRIX64 ": fast %.*s p %d, exact %.*s p %d\n", pattern,
                      fast.count, fast.digits, fast.p, exact.count, exact.digits, exact.p);
        }
      }
    }
    mismatches += local_mismatches;
    const uint64_t done = checked += end - begin;
    if (done / progress_every != (done - (end - begin)) / progress_every) {
      std::lock_guard<std::mutex> guard(output_lock);
      std::printf("%" PRIu64 " of %" PRIu64 " patterns checked, %" PRIu64 " mismatches\n", done,
                  last - first + 1, mismatches.load());
      std::fflush(stdout);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned hardware = std::thread::hardware_concurrency();
  const unsigned threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1]))
                                    : (hardware == 0 ? 2 : hardware);
  const uint64_t first = argc > 2 ? std::strtoull(argv[2], nullptr, 16) : 0;
  const uint64_t last = argc > 3 ? std::strtoull(argv[3], nullptr, 16) : 0xFFFFFFFFull;
  if (threads == 0 || first > last || last > 0xFFFFFFFFull) {
    std::fprintf(stderr, "usage: %s [threads] [first_pattern_hex] [last_pattern_hex]\n", argv[0]);
    return 2;
  }
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < threads; ++i) workers.emplace_back(check_blocks, first, last);
  for (std::thread& worker : workers) worker.join();
  std::printf("done: %" PRIu64 " patterns checked, %" PRIu64 " mismatches\n", checked.load(),
              mismatches.load());
  return mismatches == 0 ? 0 : 1;
}
