// Cost of editing one field and placing it, for the two descriptors the programs use most.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <random>
#include <vector>

#include "recio/edit/fast_routes/scaled_fixed_field.h"
#include "recio/edit/field_editors.h"

namespace {

constexpr int sample_size = 4096;  // a power of two, so the index wraps with a mask

// Forces in the range a program writes under F7.5, with a few that overflow the field.
std::vector<float> sample_reals() {
  std::mt19937 generator(20240611);
  std::uniform_real_distribution<float> magnitude(-1.5f, 12.0f);
  std::vector<float> values(sample_size);
  for (float& value : values) value = magnitude(generator);
  return values;
}

std::vector<int32_t> sample_integers() {
  std::mt19937 generator(20240611);
  std::uniform_int_distribution<int32_t> range(-150, 1200);
  std::vector<int32_t> values(sample_size);
  for (int32_t& value : values) value = range(generator);
  return values;
}

void f7_5_of_four_byte_reals(benchmark::State& state) {
  const std::vector<float> values = sample_reals();
  const recio::RealEditing how{recio::RealDescriptor::fixed, 7, 5, 2, 0, false, 'E'};
  recio::FieldText text;
  size_t next = 0;
  for (auto _ : state) {
    recio::edit_real(values[next], how, text);
    recio::PlacedField field = recio::place_field(text, how.w);
    benchmark::DoNotOptimize(field);
    benchmark::ClobberMemory();
    next = (next + 1) & (sample_size - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(f7_5_of_four_byte_reals);

// The same fields by the whole-field route, the general one for the values it leaves.
void f7_5_whole_fields_of_four_byte_reals(benchmark::State& state) {
  const std::vector<float> values = sample_reals();
  const recio::RealEditing how{recio::RealDescriptor::fixed, 7, 5, 2, 0, false, 'E'};
  recio::FixedFieldWord prepared;
  if (!recio::prepare_fixed_field_word(how, prepared)) state.SkipWithError("F7.5 takes the field-word route");
  recio::FieldText text;
  char field[recio::fixed_field_word_room] = {};
  size_t next = 0;
  for (auto _ : state) {
    if (!recio::edit_fixed_field_word(values[next], prepared, field)) {
      recio::edit_real(values[next], how, text);
      benchmark::DoNotOptimize(recio::place_field(text, how.w));
    }
    benchmark::DoNotOptimize(field);
    benchmark::ClobberMemory();
    next = (next + 1) & (sample_size - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(f7_5_whole_fields_of_four_byte_reals);

// The same values through std::to_chars with fixed precision 5, for scale: it rounds the
// exact value once (so its digits can differ from the field's) and places nothing.
void to_chars_fixed_5_of_four_byte_reals(benchmark::State& state) {
  const std::vector<float> values = sample_reals();
  char text[64];
  size_t next = 0;
  for (auto _ : state) {
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, values[next], std::chars_format::fixed, 5);
    benchmark::DoNotOptimize(result);
    benchmark::ClobberMemory();
    next = (next + 1) & (sample_size - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(to_chars_fixed_5_of_four_byte_reals);

void i3_of_four_byte_integers(benchmark::State& state) {
  const std::vector<int32_t> values = sample_integers();
  recio::FieldText text;
  size_t next = 0;
  for (auto _ : state) {
    recio::edit_integer(values[next], 1, false, text);
    recio::PlacedField field = recio::place_field(text, 3);
    benchmark::DoNotOptimize(field);
    benchmark::ClobberMemory();
    next = (next + 1) & (sample_size - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(i3_of_four_byte_integers);

}  // namespace
