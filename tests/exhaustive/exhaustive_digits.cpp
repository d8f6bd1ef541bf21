// Checks to_decimal_digits on all 2^32 four-byte real patterns against the exact path.
// Usage: recio-exhaustive-digits [threads] [first_pattern_hex] [last_pattern_hex]

#include <atomic>
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "recio/edit/decimal_digits.h"
#include "tests/exhaustive/pattern_blocks.h"

namespace {

// Flags are compared first, since they decide which other fields count: a value that is not finite
// is compared by its marker text alone, a finite one by p and its digits. The counts must agree
// before memcmp, which reads a.count characters from both.
bool same_digits(const recio::DecimalDigits& a, const recio::DecimalDigits& b) {
  if (a.finite != b.finite || a.minus != b.minus) return false;
  if (!a.finite) return std::strcmp(a.marker, b.marker) == 0;
  return a.p == b.p && a.count == b.count && std::memcmp(a.digits, b.digits, a.count) == 0;
}

constexpr int max_reported_mismatches = 20;

std::atomic<uint64_t> mismatches{0};

void check_block(uint64_t begin, uint64_t end) {
  uint64_t local_mismatches = 0;
  // The counter has 64 bits so that end can be 2^32, one past the last pattern; a 32-bit counter
  // would wrap to 0 and never reach it.
  for (uint64_t pattern = begin; pattern < end; ++pattern) {
    const float value = std::bit_cast<float>(static_cast<uint32_t>(pattern));
    const recio::DecimalDigits fast = recio::to_decimal_digits(value);
    const recio::DecimalDigits exact = recio::to_decimal_digits_exact(recio::widen_exactly(value));
    if (!same_digits(fast, exact)) {
      ++local_mismatches;
      // The shared total gets a block's mismatches only at its end, so the block's own count is
      // added here to hold the limit.
      if (mismatches + local_mismatches <= max_reported_mismatches) {
        std::lock_guard<std::mutex> guard(recio::exhaustive::output_lock());
        std::printf("mismatch at %08" PRIX64 ": fast %.*s p %d, exact %.*s p %d\n", pattern, fast.count,
                    fast.digits, fast.p, exact.count, exact.digits, exact.p);
      }
    }
  }
  mismatches += local_mismatches;
}

}  // namespace

int main(int argc, char** argv) {
  recio::exhaustive::PatternRange range;
  if (!recio::exhaustive::parse_pattern_range(argc, argv, range)) return 2;
  const uint64_t checked = recio::exhaustive::check_pattern_blocks(range, mismatches, check_block);
  std::printf("done: %" PRIu64 " patterns checked, %" PRIu64 " mismatches\n", checked, mismatches.load());
  // Status 2 is kept for arguments that do not parse.
  return mismatches == 0 ? 0 : 1;
}
