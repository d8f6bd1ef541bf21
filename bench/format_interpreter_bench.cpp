// Cost of one formatted output statement, interpretation and editing together, into a
// record sink that only keeps the characters: 30 reals under (F7.5), each one a record of
// its own through reversion, and 30 integers under (^(3X,I3)) in one record.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "recio/edit/format_compile.h"
#include "recio/edit/format_interpreter.h"
#include "recio/edit/repeat_values.h"

namespace {

constexpr int items_per_statement = 30;
constexpr int record_capacity = 1024;

// Appends to one buffer and forgets it at every record end; positioning is not used by
// the formats measured here.
class CountingSink final : public recio::RecordSink {
 public:
  long records = 0;

  void write_chars(const char* text, int n) override {
    const int blanks = pending_blanks;
    pending_blanks = 0;
    if (length_ + blanks + n > record_capacity) return;
    std::memset(chars_ + length_, ' ', static_cast<size_t>(blanks));
    std::memcpy(chars_ + length_ + blanks, text, static_cast<size_t>(n));
    length_ += blanks + n;
  }
  void end_record() override {
    benchmark::DoNotOptimize(chars_[0]);
    length_ = 0;
    ++records;
  }
  int record_position() const override { return length_; }
  int record_length() const override { return length_; }
  void set_record_position(int) override {}
  void keep_record_open() override {}
  bool is_input() const override { return false; }

 private:
  char chars_[record_capacity] = {};
  int length_ = 0;
};

std::vector<recio::OutputItem> real_items() {
  std::vector<recio::OutputItem> items(items_per_statement);
  for (int i = 0; i < items_per_statement; ++i) {
    items[i].kind = recio::ItemKind::real4;
    items[i].value.real4 = 0.3271f * static_cast<float>(i);
  }
  return items;
}

std::vector<recio::OutputItem> integer_items() {
  std::vector<recio::OutputItem> items(items_per_statement);
  for (int i = 0; i < items_per_statement; ++i) {
    items[i].kind = recio::ItemKind::integer4;
    items[i].value.integer = 37 * i - 400;
  }
  return items;
}

void run_statements(benchmark::State& state, const char* format_text,
                    const std::vector<recio::OutputItem>& items) {
  recio::CompiledFormat format;
  recio::compile_format(format_text, -1, format);
  recio::OutputItems chunked;
  for (const recio::OutputItem& item : items) chunked.append(item);
  CountingSink sink;
  for (auto _ : state) {
    benchmark::DoNotOptimize(recio::run_formatted_write(format, chunked, sink));
    sink.end_record();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(items.size()));
}

void thirty_reals_under_f7_5(benchmark::State& state) { run_statements(state, "(F7.5)", real_items()); }
BENCHMARK(thirty_reals_under_f7_5);

void thirty_integers_under_marked_group(benchmark::State& state) {
  const int32_t marker = items_per_statement;
  recio::store_repeat_values(&marker, 1);
  run_statements(state, "(^(3X,I3))", integer_items());
}
BENCHMARK(thirty_integers_under_marked_group);

}  // namespace
