// Digit generation and list-directed texts on values like those the programs print.

#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "recio/edit/decimal_digits.h"
#include "recio/edit/fast_routes/normal_real4_list_field.h"
#include "recio/edit/fast_routes/seven_digit_rounding.h"
#include "recio/edit/list_fields.h"

namespace {

// A power of two, so that the index wraps with a mask: a division in the loop would cost
// as much as some of the operations measured.
constexpr int value_count = 1024;
// Masking with value_count - 1 equals a remainder only for a power of two: 1024 & 1023 is 0, so
// index 1023 is followed by 0. With a count of 1000, 8 & 999 is already 0 and the loops would
// visit just the first eight values.
static_assert((value_count & (value_count - 1)) == 0);

// Results of small computations: a mix of magnitudes around 1e-3 to 1e6, some integers.
template <typename Real>
std::vector<Real> realistic_values() {
  // The fixed seed gives the same values in each run. They are computed in double and narrowed
  // last, so the float and double benchmarks start from the same sequence.
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> exponent(-3.0, 6.0);
  std::vector<Real> values;
  for (int i = 0; i < value_count; ++i) {
    // Drawing the exponent uniformly makes each decade equally likely; drawing the value itself
    // would put about nine tenths of them in the top decade.
    double value = std::pow(10.0, exponent(random));
    // Truncation turns values below 1 into 0, so zeros are in the mix, and an index divisible by
    // 12 can give a negative zero.
    if (i % 4 == 0) value = static_cast<double>(static_cast<int64_t>(value));
    if (i % 3 == 0) value = -value;
    values.push_back(static_cast<Real>(value));
  }
  return values;
}

// Uniform bits spread the values over the whole exponent range, subnormals included, unlike the
// few decades of realistic_values.
template <typename Real>
std::vector<Real> random_bit_patterns() {
  std::mt19937_64 random(43);
  std::vector<Real> values;
  while (values.size() < value_count) {
    Real value;
    if constexpr (sizeof(Real) == 4) {
      value = std::bit_cast<float>(static_cast<uint32_t>(random()));
    } else {
      value = std::bit_cast<double>(random());
    }
    // Infinities and NaNs are dropped and drawn again, so the vector still ends with exactly
    // value_count entries, which the masked index relies on.
    if (std::isfinite(value)) values.push_back(value);
  }
  return values;
}

// The caller builds the vector before the timed loop starts, so generating the values is not
// measured.
template <typename Real>
void run_to_decimal_digits(benchmark::State& state, const std::vector<Real>& values) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(recio::to_decimal_digits(values[i]));
    i = (i + 1) & (value_count - 1);
  }
}

void BM_ToDecimalDigitsFloat(benchmark::State& state) {
  run_to_decimal_digits(state, realistic_values<float>());
}
void BM_ToDecimalDigitsDouble(benchmark::State& state) {
  run_to_decimal_digits(state, realistic_values<double>());
}
void BM_ToDecimalDigitsFloatRandomBits(benchmark::State& state) {
  run_to_decimal_digits(state, random_bit_patterns<float>());
}
void BM_ToDecimalDigitsDoubleRandomBits(benchmark::State& state) {
  run_to_decimal_digits(state, random_bit_patterns<double>());
}

void BM_ToDecimalDigitsExactFloat(benchmark::State& state) {
  const std::vector<float> values = realistic_values<float>();
  size_t i = 0;
  for (auto _ : state) {
    // The widening happens inside the loop, so its cost is part of the time reported.
    benchmark::DoNotOptimize(recio::to_decimal_digits_exact(recio::widen_exactly(values[i])));
    i = (i + 1) & (value_count - 1);
  }
}

// The direct rounding that F and list-directed editing of 4-byte reals use, to 7 digits.
void BM_RoundToFewDigitsFloat(benchmark::State& state) {
  const std::vector<float> values = realistic_values<float>();
  size_t i = 0;
  for (auto _ : state) {
    recio::Real4Parts real;
    recio::DecimalDigits digits;
    bool carry = false;
    // A value that real4_parts_of turns down skips the rounding, so its iteration times little
    // more than the check.
    if (recio::real4_parts_of(values[i], real)) {
      benchmark::DoNotOptimize(recio::round_to_seven_digits_at_most(real, recio::max_directly_rounded_digits, digits, carry));
    }
    benchmark::DoNotOptimize(digits);
    i = (i + 1) & (value_count - 1);
  }
}

// The general route of the same: all 17 digits, then shortened to 7.
void BM_ShortenedDecimalDigitsFloat(benchmark::State& state) {
  const std::vector<float> values = realistic_values<float>();
  size_t i = 0;
  for (auto _ : state) {
    // Made anew in each iteration, so shortening starts from the full digits and both steps are
    // timed.
    recio::DecimalDigits digits = recio::to_decimal_digits(values[i]);
    benchmark::DoNotOptimize(recio::shorten_digits(digits, recio::max_directly_rounded_digits));
    benchmark::DoNotOptimize(digits);
    i = (i + 1) & (value_count - 1);
  }
}

// One list-directed text editor over realistic values of its kind.
template <typename Real, typename Edit>
void list_real_texts(benchmark::State& state, Edit edit) {
  const std::vector<Real> values = realistic_values<Real>();
  char out[recio::list_field_capacity];
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(edit(values[i], out));
    // Nothing here reads out, so the clobber makes the compiler treat its characters as observed
    // and keep the stores.
    benchmark::ClobberMemory();
    i = (i + 1) & (value_count - 1);
  }
}

void BM_ListRealTextFloatGeneralRoute(benchmark::State& state) {
  list_real_texts<float>(state, [](float v, char* out) { return recio::list_real_text_by_decimal_digits(v, out); });
}

void BM_ListRealTextFloat(benchmark::State& state) {
  list_real_texts<float>(state, [](float v, char* out) { return recio::list_real_text(v, out); });
}

void BM_ListRealFieldFloat(benchmark::State& state) {
  list_real_texts<float>(state, [](float v, char* out) { return recio::four_byte_list_field(v, out); });
}

void BM_ListRealTextDouble(benchmark::State& state) {
  list_real_texts<double>(state, [](double v, char* out) { return recio::list_real_text(v, out); });
}

void BM_ListIntegerText(benchmark::State& state) {
  std::mt19937 random(44);
  std::vector<int32_t> values;
  for (int i = 0; i < value_count; ++i) {
    // The shift of 0 to 30 bits varies the length of the texts; unshifted, most values would have
    // nine or ten digits. For example, 1500000000 >> 20 is 1430, and a negative value keeps its
    // sign.
    values.push_back(static_cast<int32_t>(random()) >> (random() % 31));
  }
  char out[recio::list_field_capacity];
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(recio::list_integer_text(values[i], out));
    benchmark::ClobberMemory();
    i = (i + 1) & (value_count - 1);
  }
}

}  // namespace

BENCHMARK(BM_ToDecimalDigitsFloat);
BENCHMARK(BM_ToDecimalDigitsDouble);
BENCHMARK(BM_ToDecimalDigitsFloatRandomBits);
BENCHMARK(BM_ToDecimalDigitsDoubleRandomBits);
BENCHMARK(BM_ToDecimalDigitsExactFloat);
BENCHMARK(BM_RoundToFewDigitsFloat);
BENCHMARK(BM_ShortenedDecimalDigitsFloat);
BENCHMARK(BM_ListRealTextFloat);
BENCHMARK(BM_ListRealFieldFloat);
BENCHMARK(BM_ListRealTextFloatGeneralRoute);
BENCHMARK(BM_ListRealTextDouble);
BENCHMARK(BM_ListIntegerText);
