#pragma once
// One captured item of an output statement: its kind and its value, taken at the put call.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace recio {

// The code each item call passes; the editors select their editing by it. complex16 has the
// largest code: a table indexed by the code is sized by it.
enum class ItemKind : uint8_t {
  integer1 = 1,
  integer2 = 2,
  integer4 = 3,
  logical1 = 6,
  logical2 = 7,
  logical4 = 8,
  character = 10,
  real4 = 11,
  real8 = 12,
  complex8 = 14,   // two 4-byte reals
  complex16 = 15,  // two 8-byte reals
};

// 16 bytes, so that a statement of many items holds little: values wider than 8 bytes
// and texts live in the statement's pools.
struct OutputItem {
  ItemKind kind = ItemKind::integer4;
  int32_t text_length = 0;  // a character item's length
  union {
    int32_t integer;     // integer1, integer2, integer4 (widened with sign), logical kinds
    float real4;
    double real8;
    float complex8[2];   // real part, imaginary part
    // complex16: the real and the imaginary part, one after the other in the statement's pool.
    const double* complex16;
    // A character item: its private copy in the statement's text pool.
    const char* text;
  } value{};
};
static_assert(sizeof(OutputItem) == 16, "an item of a 4-byte value takes 16 bytes");

// The captured items of a statement, in chunks of a fixed size: growing never moves or
// copies what is held, so a statement of many items needs no second array beside the first.
class OutputItems {
 public:
  static constexpr size_t chunk_items = 4096;  // 64 KiB

  OutputItems() = default;
  OutputItems(const OutputItems&) = delete;
  OutputItems& operator=(const OutputItems&) = delete;

  size_t size() const { return before_filling_ + static_cast<size_t>(next_ - filling_); }
  bool empty() const { return size() == 0; }
  const OutputItem& operator[](size_t i) const { return chunks_[i / chunk_items][i % chunk_items]; }
  OutputItem& operator[](size_t i) { return chunks_[i / chunk_items][i % chunk_items]; }

  // The items from i on that lie in the chunk of item i, up to the end of the sequence: a run
  // to walk with a pointer.
  std::span<const OutputItem> run_from(size_t i) const {
    const size_t in_chunk = std::min(chunk_items - i % chunk_items, size() - i);
    return {&chunks_[i / chunk_items][i % chunk_items], in_chunk};
  }

  // A default item at the end.
  OutputItem& append() {
    if (next_ == chunk_end_) add_chunk();
    OutputItem& item = *next_++;
    item = OutputItem{};
    return item;
  }
  void append(const OutputItem& item) { append() = item; }
  // A default item at the end when the chunk being filled has room for it, as it has for all
  // but one item in 4,096; nullptr, with nothing appended, when a chunk is to be added first.
  OutputItem* append_in_chunk() {
    if (next_ == chunk_end_) return nullptr;
    OutputItem* item = next_++;
    *item = OutputItem{};
    return item;
  }

  // Empties the sequence; the first chunk stays for the next statement, the others go.
  void clear() {
    if (chunks_.size() > 1) chunks_.resize(1);
    before_filling_ = 0;
    filling_ = next_ = chunks_.empty() ? nullptr : chunks_[0].get();
    chunk_end_ = chunks_.empty() ? nullptr : filling_ + chunk_items;
  }

 private:
  // The chunk being filled is full (or there is none yet): the next one takes the items.
  void add_chunk() {
    const size_t index = size() / chunk_items;
    if (index == chunks_.size()) chunks_.push_back(std::make_unique<OutputItem[]>(chunk_items));
    before_filling_ = index * chunk_items;
    filling_ = next_ = chunks_[index].get();
    chunk_end_ = filling_ + chunk_items;
  }

  std::vector<std::unique_ptr<OutputItem[]>> chunks_;
  size_t before_filling_ = 0;       // the items of the chunks before the one being filled
  OutputItem* filling_ = nullptr;   // the chunk that takes the next item
  OutputItem* next_ = nullptr;      // where in it the next item goes
  OutputItem* chunk_end_ = nullptr;  // the end of that chunk
};

}  // namespace recio
