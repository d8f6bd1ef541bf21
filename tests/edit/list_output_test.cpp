// The list-directed layout: fields right-justified in their widths, texts copied, a new record
// whenever the next item does not fit in the room left.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recio/edit/list_output.h"

namespace recio {
namespace {

// Records kept as strings, exactly as the layout built them (opening blank included).
class CapturedRecords final : public RecordSink {
 public:
  // Blanks pending from the layout go in ahead of the text, and the count is then zeroed so that
  // they are not written twice.
  void write_chars(const char* text, int n) override {
    current_.append(static_cast<size_t>(pending_blanks), ' ');
    current_.append(text, static_cast<size_t>(n));
    pending_blanks = 0;
  }
  void end_record() override {
    records.push_back(current_);
    current_.clear();
  }
  // Position and length are both the size of the text so far, since set_record_position does
  // nothing and characters are only appended.
  int record_position() const override { return static_cast<int>(current_.size()); }
  int record_length() const override { return static_cast<int>(current_.size()); }
  void set_record_position(int) override {}
  void keep_record_open() override {}
  bool is_input() const override { return false; }

  std::vector<std::string> records;

 private:
  std::string current_;
};

class Items {
 public:
  Items& integer(int32_t v) { return add(ItemKind::integer4, [&](OutputItem& i) { i.value.integer = v; }); }
  Items& real(float v) { return add(ItemKind::real4, [&](OutputItem& i) { i.value.real4 = v; }); }
  // Only the length is set here. A later push_back may move the strings in texts_, so records()
  // fills in the pointers once the list is complete.
  Items& text(const std::string& t) {
    texts_.push_back(t);
    return add(ItemKind::character, [&](OutputItem& i) { i.text_length = static_cast<int32_t>(t.size()); });
  }
  // The records of one statement: the layout, then the end of the statement's last record.
  std::vector<std::string> records() {
    size_t next_text = 0;
    // The nth character item gets the nth string, which holds because text() adds to both lists
    // together.
    for (OutputItem& item : items_)
      if (item.kind == ItemKind::character) item.value.text = texts_[next_text++].data();
    CapturedRecords sink;
    OutputItems items;
    for (const OutputItem& item : items_) items.append(item);
    run_list_layout(items, sink);
    // This closes one record even when there are no items, so an empty statement still yields a
    // record.
    sink.end_record();
    return sink.records;
  }

 private:
  // The fill runs before anything else is appended, because the next emplace_back may invalidate
  // the reference to the item.
  template <typename Fill>
  Items& add(ItemKind kind, Fill fill) {
    OutputItem& item = items_.emplace_back();
    item.kind = kind;
    fill(item);
    return *this;
  }
  std::vector<OutputItem> items_;
  std::vector<std::string> texts_;
};

std::string blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

using Records = std::vector<std::string>;

TEST(ListLayout, worked_records) {
  // A real takes 15 characters, and the blank before it makes 16.
  EXPECT_EQ(Items().real(1.0f).records(), Records{blanks(8) + "1.000000"});
  EXPECT_EQ(Items().real(1.0f).real(2.0f).records(), Records{blanks(8) + "1.000000" + blanks(8) + "2.000000"});
  // An integer takes 11 characters, plus one blank when it opens the record or follows another
  // number.
  EXPECT_EQ(Items().integer(42).records(), Records{blanks(10) + "42"});
  const std::string prompt = "Unesi koeficijente i konstantu za jednacinu";
  EXPECT_EQ(Items().text(prompt).integer(1).records(), Records{" " + prompt + blanks(10) + "1"});
  EXPECT_EQ(Items().integer(1).text(". red").records(), Records{blanks(11) + "1. red"});
  const std::string mean = "srednja vrednost elemenata niza je ";
  EXPECT_EQ(Items().text(mean).real(2.5f).records(), Records{" " + mean + blanks(7) + "2.500000"});
  EXPECT_EQ(Items().records(), Records{" "});
}

TEST(ListLayout, fifty_reals_take_thirteen_records_of_four_values) {
  Items items;
  for (int i = 0; i < 50; ++i) items.real(1.0f);
  Records records = items.records();
  // The assertion stops the test here on a wrong count, before the indexing below could run past
  // the end.
  ASSERT_EQ(records.size(), 13u);
  const std::string field = blanks(8) + "1.000000";
  // Four reals take 4 * 16 = 64 characters. A fifth would reach 80, and the layout is expected to
  // move it to a new record.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(records[i], field + field + field + field);
  EXPECT_EQ(records[12], field + field);
}

TEST(ListLayout, fourteen_integers_take_records_of_six) {
  Items items;
  for (int i = 0; i < 14; ++i) items.integer(7);
  Records records = items.records();
  ASSERT_EQ(records.size(), 3u);
  // Six integers of 12 characters make 72, and a seventh would need 84.
  EXPECT_EQ(records[0].size(), 72u);
  EXPECT_EQ(records[1], records[0]);
  EXPECT_EQ(records[2], blanks(11) + "7" + blanks(11) + "7");
}

TEST(ListLayout, text_that_fills_the_room_ends_its_record) {
  const std::string text(79, 'x');
  // The opening blank and 79 characters make 80, which ends the record at once, so the statement
  // closes on a record with just its opening blank. The outer parentheses keep the commas in the
  // braces from splitting the macro's arguments.
  EXPECT_EQ(Items().text(text).records(), (Records{" " + text, " "}));
}

TEST(ListLayout, text_longer_than_the_room_is_broken_at_the_end_of_the_room) {
  const std::string text = std::string(79, 'a') + std::string(79, 'b') + "cc";
  EXPECT_EQ(Items().text(text).records(), (Records{" " + std::string(79, 'a'), " " + std::string(79, 'b'), " cc"}));
}

TEST(ListLayout, number_that_does_not_fit_begins_its_record_with_its_own_blanks) {
  const std::string text(70, 't');
  // After 71 characters the 15 of the real do not fit. The new record starts with the field
  // itself, so 7 blanks precede the digits, not 8.
  EXPECT_EQ(Items().text(text).real(1.0f).records(), (Records{" " + text, blanks(7) + "1.000000"}));
  // The lowest integer fills all 11 places, leaving no blank at the start of the record. It is
  // written as a subtraction because 2147483648 does not fit an int.
  EXPECT_EQ(Items().text(text).integer(-2147483647 - 1).records(), (Records{" " + text, "-2147483648"}));
}

TEST(ListLayout, number_right_after_a_text_gets_no_separating_blank) {
  EXPECT_EQ(Items().text("ab").integer(-2147483647 - 1).records(), Records{" ab-2147483648"});
}

TEST(ListLayout, empty_text_writes_nothing_but_switches_the_separator_off) {
  // The 6 has 10 blanks before it, not the 11 it would get directly after the 5.
  EXPECT_EQ(Items().integer(5).text("").integer(6).records(), Records{blanks(11) + "5" + blanks(10) + "6"});
  EXPECT_EQ(Items().text("").records(), Records{" "});
}

}  // namespace
}  // namespace recio
