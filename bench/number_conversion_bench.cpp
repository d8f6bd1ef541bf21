// Conversion of typical input value texts, against std::from_chars on the same texts.

#include "recio/edit/number_conversion.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstring>

namespace {

// Texts as they appear in the programs' input: short reals, a few with exponents.
constexpr const char* real_texts[] = {
    "-1.234567E+03", "0.5", "12345.67", "3.", "0.001", "-42", "6.02E23", "1.5-3", "0.1", "987.654321",
};
constexpr int real_text_count = sizeof real_texts / sizeof real_texts[0];

constexpr const char* integer_texts[] = {"12", "-7", "2147483647", "100", "0", "16#1F", "-31415", "5"};
constexpr int integer_text_count = sizeof integer_texts / sizeof integer_texts[0];

// Texts with more digits than the exact path takes, or exponents beyond it.
constexpr const char* slow_real_texts[] = {
    "3.14159265358979323846", "1.7976931348623157E308", "2.2250738585072014E-308", "1E-45", "123456789012345678",
};
constexpr int slow_real_text_count = sizeof slow_real_texts / sizeof slow_real_texts[0];

// Shortest round-trip texts of 8-byte reals: 16 or 17 digits, beyond the exact doubles, so
// they take the 64x128-bit product.
constexpr const char* product_real_texts[] = {
    "0.30000000000000004", "2.718281828459045", "6.02214076E+23", "1.602176634E-19", "1.4142135623730951",
    "9.109383701528E-31", "299792458.00000001", "0.57721566490153286",
};
constexpr int product_real_text_count = sizeof product_real_texts / sizeof product_real_texts[0];

struct Text {
  const char* chars;
  int length;
};

template <int N>
struct Texts {
  Text items[N];
  explicit Texts(const char* const (&texts)[N]) {
    for (int i = 0; i < N; ++i) items[i] = Text{texts[i], static_cast<int>(std::strlen(texts[i]))};
  }
};

const Texts<real_text_count> reals(real_texts);
const Texts<integer_text_count> integers(integer_texts);
const Texts<slow_real_text_count> slow_reals(slow_real_texts);
const Texts<product_real_text_count> product_reals(product_real_texts);

// Runs one conversion over a set of texts, round and round.
template <int N, typename Convert>
void convert_each(benchmark::State& state, const Texts<N>& texts, Convert convert) {
  int i = 0;
  for (auto _ : state) {
    const Text& t = texts.items[i];
    convert(t);
    i = i + 1 == N ? 0 : i + 1;
  }
}

void ours_real(const Text& t) { benchmark::DoNotOptimize(recio::convert_real(t.chars, t.length)); }
void ours_integer(const Text& t) { benchmark::DoNotOptimize(recio::convert_integer(t.chars, t.length)); }

template <typename Number>
void library(const Text& t) {
  Number value = 0;
  benchmark::DoNotOptimize(std::from_chars(t.chars, t.chars + t.length, value));
  benchmark::DoNotOptimize(value);
}

void convert_real_typical(benchmark::State& state) { convert_each(state, reals, ours_real); }
BENCHMARK(convert_real_typical);

// from_chars does not take "1.5-3" (nor D exponents); it stops early there, which only
// flatters it.
void from_chars_float_typical(benchmark::State& state) { convert_each(state, reals, library<float>); }
BENCHMARK(from_chars_float_typical);

void convert_real_long_texts(benchmark::State& state) { convert_each(state, slow_reals, ours_real); }
BENCHMARK(convert_real_long_texts);

void from_chars_float_long_texts(benchmark::State& state) { convert_each(state, slow_reals, library<float>); }
BENCHMARK(from_chars_float_long_texts);

void convert_real_product_texts(benchmark::State& state) { convert_each(state, product_reals, ours_real); }
BENCHMARK(convert_real_product_texts);

void from_chars_float_product_texts(benchmark::State& state) {
  convert_each(state, product_reals, library<float>);
}
BENCHMARK(from_chars_float_product_texts);

void convert_integer_typical(benchmark::State& state) { convert_each(state, integers, ours_integer); }
BENCHMARK(convert_integer_typical);

void from_chars_int_typical(benchmark::State& state) { convert_each(state, integers, library<int>); }
BENCHMARK(from_chars_int_typical);

}  // namespace
