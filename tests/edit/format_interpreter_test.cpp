#include "recio/edit/format_interpreter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "recio/edit/repeat_values.h"

namespace recio {

namespace {

// Keeps the records as strings; characters written inside a record overwrite it.
class MemoryRecords final : public RecordSink {
 public:
  std::vector<std::string> records;
  std::string current;
  int position = 0;
  bool kept_open = false;
  bool input = false;

  void write_chars(const char* text, int n) override {
    std::string chars(static_cast<size_t>(pending_blanks), ' ');
    chars.append(text, static_cast<size_t>(n));
    pending_blanks = 0;
    current.resize(std::max(current.size(), position + chars.size()));
    current.replace(static_cast<size_t>(position), chars.size(), chars);
    position += static_cast<int>(chars.size());
  }
  void end_record() override {
    records.push_back(current);
    current.clear();
    position = 0;
  }
  int record_position() const override { return position; }
  int record_length() const override { return static_cast<int>(current.size()); }
  void set_record_position(int p) override { position = p; }
  void keep_record_open() override { kept_open = true; }
  bool is_input() const override { return input; }
};

OutputItem integer(int32_t v, ItemKind kind = ItemKind::integer4) {
  OutputItem item;
  item.kind = kind;
  item.value.integer = v;
  return item;
}
OutputItem real(float v) {
  OutputItem item;
  item.kind = ItemKind::real4;
  item.value.real4 = v;
  return item;
}
OutputItem real8(double v) {
  OutputItem item;
  item.kind = ItemKind::real8;
  item.value.real8 = v;
  return item;
}
OutputItem complex(float re, float im) {
  OutputItem item;
  item.kind = ItemKind::complex8;
  item.value.complex8[0] = re;
  item.value.complex8[1] = im;
  return item;
}
OutputItem logical(int32_t v, ItemKind kind = ItemKind::logical4) { return integer(v, kind); }
OutputItem text(const char* chars) {
  OutputItem item;
  item.kind = ItemKind::character;
  item.value.text = chars;
  item.text_length = static_cast<int32_t>(std::char_traits<char>::length(chars));
  return item;
}

const OutputItems& chunked(const std::vector<OutputItem>& items) {
  static OutputItems held;
  held.clear();
  for (const OutputItem& item : items) held.append(item);
  return held;
}

using Records = std::vector<std::string>;

struct Written {
  int error = 0;
  Records records;
};

// Runs one statement as the statement frame does: compile, interpret, end the last record.
Written write(const char* format_text, const std::vector<OutputItem>& items, MemoryRecords& sink) {
  CompiledFormat format;
  compile_format(format_text, -1, format);
  Written out;
  out.error = run_formatted_write(format, chunked(items), sink);
  sink.end_record();
  out.records = sink.records;
  return out;
}

Written write(const char* format_text, const std::vector<OutputItem>& items, int32_t marker = 0) {
  store_repeat_values(&marker, 1);
  MemoryRecords sink;
  return write(format_text, items, sink);
}

std::vector<OutputItem> integers(int from, int to) {
  std::vector<OutputItem> items;
  for (int v = from; v <= to; ++v) items.push_back(integer(v));
  return items;
}

struct Case {
  const char* name;
  const char* format;
  int32_t marker;
  std::vector<OutputItem> items;
  Records records;
  int error = 0;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name << " " << c.format; }

class Writes : public ::testing::TestWithParam<Case> {};

TEST_P(Writes, TheseRecords) {
  const Case& c = GetParam();
  const Written out = write(c.format, c.items, c.marker);
  EXPECT_EQ(out.records, c.records);
  EXPECT_EQ(out.error, c.error);
}

// Records of the formats the programs use and of the statement's stopping rules.
INSTANTIATE_TEST_SUITE_P(Statements, Writes, ::testing::Values(
    Case{"row_of_four", "(^(3X,I3))", 4, {integer(1), integer(-2), integer(30), integer(400)},
         {"     1    -2    30   400"}},
    Case{"fields_too_narrow", "(^(3X,I3))", 4, {integer(5), integer(1000), integer(-100), integer(7)},
         {"     5   ***   ***     7"}},
    Case{"more_items_than_marker", "(^(3X,I3))", 3, integers(1, 7),
         {"     1     2     3", "     4     5     6", "     7"}},
    Case{"matrix_of_two", "(^(1X,F5.2,3X))", 2, {real(1.0f), real(-1.0f), real(12.345f), real(0.5f)},
         {"  1.00    -1.00", " 12.35      .50"}},
    Case{"matrix_of_three", "(^(1X,F5.2,3X))", 3,
         {real(1), real(2), real(3), real(4), real(5), real(6), real(7), real(8), real(9)},
         {"  1.00     2.00     3.00", "  4.00     5.00     6.00", "  7.00     8.00     9.00"}},
    Case{"one_field_per_record", "(F7.5)", 0,
         {real(0.12345678f), real(1.5f), real(9.999996f), real(-0.5f), real(0.0f)},
         {" .12346", "1.50000", "*******", "-.50000", " .00000"}},
    Case{"literal_on_every_reversion", "(I3,'x')", 0, {integer(5), integer(7)}, {"  5x", "  7x"}},
    Case{"stops_at_first_descriptor", "('a',I3,'b')", 0, {}, {"a"}},
    Case{"colon_stops_after_last_item", "(I3,:,'x')", 0, {integer(5)}, {"  5"}},
    Case{"without_colon_literal_follows", "(I3,'x')", 0, {integer(5)}, {"  5x"}},
    Case{"trailing_skip_dropped", "(I3,2X)", 0, {integer(5), integer(6)}, {"  5", "  6"}},
    Case{"no_items", "(I3)", 0, {}, {""}},
    Case{"no_items_skip_owed", "(^(3X,I3))", 5, {}, {""}},
    Case{"empty_format", "()", 0, {}, {""}},
    Case{"empty_format_with_item", "()", 0, {integer(1)}, {""}, 6207},
    Case{"marker_zero_runs_group_once", "(^(I2))", 0, {integer(1), integer(2)}, {" 1", " 2"}},
    Case{"marker_negative_runs_group_once", "(^(I2))", -3, {integer(1), integer(2)}, {" 1", " 2"}},
    Case{"marker_two_runs_group_twice", "(^(I2))", 2, {integer(1), integer(2)}, {" 1 2"}},
    Case{"banner", "('=======================================')", 0, {},
         {"======================================="}}));

// Repeat counts, groups, slashes, sign and scale settings, and markers in operands.
INSTANTIATE_TEST_SUITE_P(Entries, Writes, ::testing::Values(
    Case{"repeated_descriptor", "(3I2)", 0, integers(1, 4), {" 1 2 3", " 4"}},
    Case{"zero_repeat_serves_one", "(0I2)", 0, integers(1, 2), {" 1", " 2"}},
    Case{"repeated_group", "(2(I2,'x'))", 0, integers(1, 3), {" 1x 2x", " 3x"}},
    Case{"reversion_to_last_top_group", "('h',I2,(I3))", 0, integers(1, 3), {"h 1  2", "  3"}},
    Case{"slash_ends_record", "(I2/I2)", 0, integers(1, 2), {" 1", " 2"}},
    Case{"repeated_slash", "(I2,3/)", 0, integers(1, 1), {" 1", "", "", ""}},
    Case{"slash_drops_owed_blanks", "(1X,/,'a')", 0, {}, {"", "a"}},
    Case{"plus_sign_holds_through_reversion", "(I3,SP,(I3))", 0, integers(1, 3), {"  1 +2", " +3"}},
    Case{"plus_sign_off", "(SP,I3,SS,I3,SP,I3.0,I3)", 0, {integer(5), integer(5), integer(0), integer(0)},
         {" +5  5    +0"}},
    Case{"scale_factor", "(2PF7.2,-1PF6.3,0PF5.2)", 0, {real(1.5f), real(1.5f), real(1.5f)},
         {" 150.00  .150 1.50"}},
    Case{"scale_factor_holds_through_reversion", "(2P,(F6.1))", 0, {real(1.0f), real(1.0f)},
         {" 100.0", " 100.0"}},
    Case{"marker_as_width", "(I^)", 4, {integer(5)}, {"   5"}},
    Case{"marker_as_skip", "(^X,I1)", 3, {integer(5)}, {"   5"}},
    Case{"marker_as_tab", "('abcd',T^,'Z')", 2, {}, {"aZcd"}},
    Case{"marker_as_scale_factor", "(-^P,F5.2)", 1, {real(1.5f)}, {"  .15"}}));

// Positioning: T and TL inside the record overwrite it; beyond it blanks are owed.
INSTANTIATE_TEST_SUITE_P(Positioning, Writes, ::testing::Values(
    Case{"tab_inside_overwrites", "('abcdef',T3,'XY')", 0, {}, {"abXYef"}},
    Case{"tab_left_overwrites", "('abc',TL2,'Z')", 0, {}, {"aZc"}},
    Case{"tab_left_stops_at_start", "('abc',TL9,'Z')", 0, {}, {"Zbc"}},
    Case{"tab_beyond_owes_blanks", "('ab',T6,'c')", 0, {}, {"ab   c"}},
    Case{"length_stays_furthest_written", "('abcdef',T3,'X',T10,'Y')", 0, {}, {"abXdef   Y"}},
    Case{"tab_right_owes_blanks", "('ab',TR2,'c')", 0, {}, {"ab  c"}},
    Case{"tab_left_counts_owed_blanks", "(I3,2X,TL1,'x')", 0, {integer(5)}, {"  5 x"}},
    Case{"tab_after_last_item_dropped", "(I3,T9)", 0, {integer(5)}, {"  5"}},
    Case{"overwrite_with_a_field", "(I5,TL3,I2)", 0, {integer(12345), integer(7)}, {"12 75"}}));

// Fields of every item kind, and G fitted to the item.
INSTANTIATE_TEST_SUITE_P(ItemKinds, Writes, ::testing::Values(
    Case{"narrow_integers_widened", "(I4,I6)", 0,
         {integer(-5, ItemKind::integer1), integer(-300, ItemKind::integer2)}, {"  -5  -300"}},
    Case{"logical_from_low_byte", "(4L2)", 0,
         {logical(1), logical(256), logical(0x100, ItemKind::logical2), logical(-1, ItemKind::logical1)},
         {" T F F T"}},
    Case{"complex_as_two_fields", "(F5.1,F6.2)", 0, {complex(1.5f, -2.25f)}, {"  1.5 -2.25"}},
    Case{"complex_parts_revert", "(F5.1)", 0, {complex(1.5f, -2.5f)}, {"  1.5", " -2.5"}},
    Case{"eight_byte_real", "(F20.15)", 0, {real8(0.1)}, {"    .100000000000000"}},
    Case{"general_fitted_to_item", "(4G10.2)", 0, {integer(7), logical(1), text("ab"), real(1.5f)},
         {"        07         T        ab   1.5    "}},
    Case{"character_item", "(A,A5,A1)", 0, {text("abc"), text("abc"), text("abc")}, {"abc  abca"}},
    Case{"empty_text_writes_nothing", "(1X,A,'b')", 0, {text("")}, {" b"}},
    Case{"hexadecimal_of_integer", "(Z,Z4.3)", 0, {integer(31, ItemKind::integer2), integer(31)},
         {"  1F 01F"}},
    Case{"octal_and_binary", "(O4,B8)", 0, {integer(8), integer(5)}, {"  10     101"}}));

// Z, O and B show a character item's bytes as one number read first byte lowest, as an
// integer's bytes are read ("AB" is the bytes 41 42); a width of 0 is no width.
INSTANTIATE_TEST_SUITE_P(CharacterBits, Writes, ::testing::Values(
    Case{"hexadecimal_of_two_characters", "(Z4)", 0, {text("AB")}, {"4241"}},
    Case{"default_width_two_digits_a_byte", "(Z,'|',Z6)", 0, {text("AB"), text("AB")}, {"4241|  4241"}},
    Case{"longer_than_any_integer", "(Z)", 0, {text("ABCDEFGHI")}, {"494847464544434241"}},
    Case{"minimum_digits", "(Z5.4)", 0, {text("A")}, {" 0041"}},
    Case{"too_narrow", "(Z3)", 0, {text("AB")}, {"***"}},
    Case{"octal_and_base_two", "(O,'|',B)", 0, {text("A"), text("A")}, {"101| 1000001"}},
    Case{"empty_text_has_no_digits", "('[',Z,']')", 0, {text("")}, {"[]"}},
    Case{"z0_is_z", "(Z0)", 0, {text("AB")}, {"4241"}}));

// A0 is A: the whole text, also with a marker of value 0 as the width and under G0.
INSTANTIATE_TEST_SUITE_P(WidthZero, Writes, ::testing::Values(
    Case{"a0_of_a_text", "('[',A0,']')", 0, {text("abc")}, {"[abc]"}},
    Case{"a_marker_of_zero", "('[',A^,']')", 0, {text("abc")}, {"[abc]"}},
    Case{"g_fitted_to_a_text", "('[',G0.1,']')", 0, {text("abc")}, {"[abc]"}},
    Case{"a0_of_an_integer_shows_its_bytes", "('[',A0,']')", 0, {integer(0x64636261)}, {"[abcd]"}}));

// Faults are raised when interpretation reaches them; what came before stays written.
INSTANTIATE_TEST_SUITE_P(Faults, Writes, ::testing::Values(
    Case{"before_first_item", "I3", 0, {integer(5)}, {""}, 6981},
    Case{"no_items_still_raised", "(I)", 0, {}, {""}, 6980},
    Case{"after_the_item_is_written", "(I3,K5)", 0, {integer(5)}, {"  5"}, 6989},
    Case{"between_items", "(I3,I)", 0, integers(5, 6), {"  5"}, 6980},
    Case{"after_last_item_while_finishing", "(I3,'x',F7)", 0, {integer(5)}, {"  5x"}, 6987},
    Case{"never_after_the_stopping_descriptor", "(I3,I4,I)", 0, {integer(5)}, {"  5"}},
    Case{"real_under_i", "(I3)", 0, {real(1.0f)}, {""}, 6206},
    Case{"character_under_i", "(I3,I3)", 0, {integer(1), text("a")}, {"  1"}, 6205},
    Case{"integer_under_f", "(F5.2)", 0, {integer(1)}, {""}, 6207},
    Case{"logical_under_i", "(I3)", 0, {logical(1)}, {""}, 6208},
    Case{"complex_under_i", "(F5.1,I3)", 0, {complex(1.0f, 2.0f)}, {"  1.0"}, 6206},
    Case{"character_under_l", "(L2)", 0, {text("a")}, {""}, 6205},
    Case{"integer_meets_q", "(Q)", 0, {integer(1)}, {""}, 6207},
    Case{"no_reversion_point", "(I3,('a'))", 0, integers(5, 6), {"  5a"}, 6207},
    Case{"reverted_stretch_without_descriptor", "(I3,(1X))", 0, integers(5, 6), {"  5"}, 6207},
    Case{"whole_format_without_descriptor", "(1X)", 0, {real(1.0f)}, {""}, 6206},
    Case{"literal_only_with_item", "('ab')", 0, {logical(1)}, {"ab"}, 6208}));

// Formats of one data edit descriptor: its uses, not its entries, decide where records end.
INSTANTIATE_TEST_SUITE_P(LoneDescriptor, Writes, ::testing::Values(
    Case{"complex_parts_share_the_uses", "(2F4.1)", 0, {complex(1.5f, -2.5f), real(3.0f)}, {" 1.5-2.5", " 3.0"}},
    Case{"record_ended_before_the_fault", "(I2)", 0, {integer(1), real(2.0f)}, {" 1", ""}, 6206},
    Case{"marker_as_repeat_count", "(^I2)", 2, integers(1, 3), {" 1 2", " 3"}},
    Case{"marker_repeat_zero_serves_one", "(^I2)", 0, integers(1, 2), {" 1", " 2"}}));

// Blanks a kept-open statement left owed go before the first field, also one of no
// characters; a reversion drops them.
TEST(RunFormattedWrite, BlanksOwedAtTheStartGoBeforeTheFirstFieldOnly) {
  struct OwedCase {
    const char* format;
    std::vector<OutputItem> items;
    Records records;
  };
  const OwedCase cases[] = {
      {"(I2)", integers(1, 2), {"   1", " 2"}},
      {"(I2)", {}, {""}},
      {"(A)", {text(""), text("x")}, {"  ", "x"}},
      {"(1X,I2)", integers(1, 2), {"    1", "  2"}},
  };
  for (const OwedCase& c : cases) {
    MemoryRecords sink;
    sink.pending_blanks = 2;
    const Written out = write(c.format, c.items, sink);
    EXPECT_EQ(out.error, 0) << c.format;
    EXPECT_EQ(out.records, c.records) << c.format;
    EXPECT_EQ(sink.pending_blanks, 0) << c.format;
  }
}

TEST(RunFormattedWrite, ThirtyValuesUnderF75AreThirtyRecords) {
  std::vector<OutputItem> items;
  for (int i = 0; i < 30; ++i) items.push_back(real(0.125f * static_cast<float>(i)));
  const Written out = write("(F7.5)", items);
  ASSERT_EQ(out.error, 0);
  ASSERT_EQ(out.records.size(), 30u);
  const Records some = {out.records[0], out.records[1], out.records[8], out.records[29]};
  EXPECT_EQ(some, (Records{" .00000", " .12500", "1.00000", "3.62500"}));
  for (const std::string& record : out.records) EXPECT_EQ(record.size(), 7u);
}

TEST(RunFormattedWrite, KeepOpenReachedAfterTheLastItemKeepsTheLineAndItsOwedBlanks) {
  MemoryRecords sink;
  CompiledFormat format;
  compile_format("(I3,2X,$)", -1, format);
  const OutputItem five = integer(5);
  EXPECT_EQ(run_formatted_write(format, chunked({five}), sink), 0);
  EXPECT_TRUE(sink.kept_open);
  EXPECT_EQ(sink.current, "  5");
  EXPECT_EQ(sink.pending_blanks, 2);
}

TEST(RunFormattedWrite, KeepOpenPassedWhileItemsRemainHasNoEffect) {
  MemoryRecords sink;
  EXPECT_EQ(write("($,I3)", {integer(5)}, sink).records, Records{"  5"});
  EXPECT_FALSE(sink.kept_open);
  MemoryRecords reverted;
  EXPECT_EQ(write("(I3,\\)", integers(5, 6), reverted).records, (Records{"  5", "  6"}));
  EXPECT_TRUE(reverted.kept_open);  // reached again after the last item
}

TEST(RunFormattedWrite, LiteralInAnInputStatementIsAnError) {
  MemoryRecords sink;
  sink.input = true;
  EXPECT_EQ(write("(X,'a')", {}, sink).error, 6509);
}

TEST(RunFormattedWrite, MarkerValuesAreReadWhenTheGroupIsReadAgain) {
  // Values stored after compiling apply; a reversion reads the group's marker anew.
  CompiledFormat format;
  compile_format("(^(I2))", -1, format);
  const int32_t three = 3;
  store_repeat_values(&three, 1);
  MemoryRecords sink;
  const std::vector<OutputItem> items = integers(1, 4);
  EXPECT_EQ(run_formatted_write(format, chunked(items), sink), 0);
  sink.end_record();
  EXPECT_EQ(sink.records, (Records{" 1 2 3", " 4"}));
}

TEST(RepeatValues, KeptFromCallToCallAndZeroWhereNeverSet) {
  const int32_t first[] = {7, 8, 9};
  store_repeat_values(first, 3);
  const int32_t second[] = {1};
  store_repeat_values(second, 1);
  EXPECT_EQ(repeat_value(0), 1);
  EXPECT_EQ(repeat_value(1), 8);
  EXPECT_EQ(repeat_value(2), 9);
  EXPECT_EQ(repeat_value(repeat_value_capacity - 1), 0);
  EXPECT_EQ(repeat_value(repeat_value_capacity), 0);
  EXPECT_EQ(repeat_value(-1), 0);
}

}  // namespace
}  // namespace recio

namespace recio {
namespace {

// Passes of a group that write nothing are done by arithmetic, with the records they give
// unchanged; a format of billions of such passes ends at once. (Regression: such a format
// ran for hours.)
INSTANTIATE_TEST_SUITE_P(PassesWithoutOutput, Writes, ::testing::Values(
    Case{"blanks_owed_by_each_pass_add_up", "(3(2X),'a')", 0, {}, {"      a"}},
    Case{"a_tab_makes_every_pass_alike", "(2(T3,1X),'a')", 0, {}, {"   a"}},
    Case{"a_skip_taken_back_each_pass", "(5(1X,TL1),'a')", 0, {}, {"a"}},
    Case{"nested_passes_of_nothing_end", "(2147483647(2147483647(1X)))", 0, {}, {""}},
    Case{"passes_of_settings_only_end", "(2147483647(SP,S,BN,$,()))", 0, {}, {""}},
    Case{"passes_then_an_item", "(2147483647(2147483647(TR1,TL1)),I2)", 0, {integer(5)}, {" 5"}},
    // Regression: an empty literal counted as output, and these ran for years.
    Case{"passes_of_empty_literals_end", "(2147483647(2147483647('')))", 0, {}, {""}},
    Case{"passes_of_empty_hollerith_literals_end", "(2147483647(2147483647(0H,\"\")))", 0, {}, {""}},
    Case{"empty_literal_writes_the_blanks_owed_before_it", "(2X,'',TL1,'a')", 0, {}, {" a"}}));

}  // namespace
}  // namespace recio

namespace recio {
namespace {

// A group count of 0 or less runs the group once, also the most negative marker value.
// (Regression: that value wrapped to 2147483647 passes.)
INSTANTIATE_TEST_SUITE_P(NonPositiveGroupCounts, Writes, ::testing::Values(
    Case{"most_negative_marker", "(^(I3))", -2147483647 - 1, {integer(1), integer(2)}, {"  1", "  2"}},
    Case{"zero_marker", "(^(I3,'x'))", 0, {integer(1)}, {"  1x"}}));

}  // namespace
}  // namespace recio

namespace recio {
namespace {

// A repeated group owes and writes blanks as its passes written out one after another do:
// an empty literal writes the blanks owed before it, also those the group's previous pass
// left owed. (Regression: the passes after the first were counted as owing their blanks
// only, and those blanks were dropped at the end of the record.)
INSTANTIATE_TEST_SUITE_P(OwedBlanksAcrossPasses, Writes, ::testing::Values(
    Case{"unrolled_form", "('',1X,'',1X)", 0, {}, {" "}},
    Case{"empty_literal_starts_the_pass", "(2('',1X))", 0, {}, {" "}},
    Case{"empty_hollerith_starts_the_pass", "(I2,2(0H,1X))", 0, {integer(1)}, {" 1 "}},
    Case{"three_passes", "(3('',1X))", 0, {}, {"  "}},
    Case{"blanks_before_a_later_character", "(3('',1X),'b')", 0, {}, {"   b"}},
    Case{"empty_literal_ends_the_pass", "(2(1X,''))", 0, {}, {"  "}}));

// A format text with every '#' replaced by a repeat count.
std::string with_count(const char* pattern, int32_t count) {
  std::string text;
  for (const char* c = pattern; *c != '\0'; ++c) {
    if (*c == '#') {
      text += std::to_string(count);
    } else {
      text += *c;
    }
  }
  return text;
}

struct FixedPointCase {
  const char* pattern;  // '#' stands for the repeat count
  std::vector<OutputItem> items;
  Records records;
};

// Groups whose passes take no item and end no record, and that come to a pass which leaves
// the record where it found it: from there every pass writes the same characters at the
// same places. The records are worked out for a count of 1, 2 and 3; a count of 2147483647
// gives the same records, and at once. (Regression: these ran a pass every 30 ns, 62 s for
// the first and years for the second.)
TEST(RunFormattedWrite, PassesThatLeaveTheRecordAsTheyFoundItEndTheGroup) {
  const FixedPointCase cases[] = {
      // "ab" written over "ab", and back to column 1.
      {"(#('ab',TL2))", {}, {"ab"}},
      // The first pass owes the blank before "a"; later ones write "a" over "a".
      {"(#(#(T2,'a',T1)))", {}, {" a"}},
      {"('abc',#(TL1,'x'))", {}, {"abx"}},
      {"('abc',#(TL1,'x'),I2)", {integer(5)}, {"abx 5"}},
      {"(#('xy',TL1,'z',TL2),#('c',TL1))", {}, {"cz"}},
      {"(#(#(#('xy',TL1,'z',TL2))))", {}, {"xz"}},
      // Inside a group that takes items, and in the stretch that reversion repeats.
      {"(2(#('ab',TL2),I1))", integers(1, 2), {"12b"}},
      {"(#('ab',TL2),I1)", integers(1, 2), {"1b", "2b"}},
      // The first pass writes the blanks owed before it; the later ones write nothing new.
      {"(2X,#('',TL1,'y'))", {}, {" y"}},
      // Every pass owes the same blank after "a": dropped at the end, written before "b".
      {"(#(T1,'a',1X))", {}, {"a"}},
      {"(#(T1,'a',1X),'b')", {}, {"a b"}},
      // Blanks owed beyond the record's end, the same after every pass.
      {"(#(T3,1X),'a')", {}, {"   a"}},
      {"(#(TL1,1X),'a')", {}, {" a"}},
      // Settings only: the last one of a pass holds.
      {"(#(SP,SS,SP),I3)", {integer(5)}, {" +5"}},
      {"(#('ab',TL2,SP),I3)", {integer(5)}, {" +5"}},
      {"(#(BZ,BN,2P),F6.2)", {real(1.5f)}, {"150.00"}},
  };
  for (const FixedPointCase& c : cases) {
    for (const int32_t count : {1, 2, 3, 2147483647}) {
      const std::string format = with_count(c.pattern, count);
      const Written out = write(format.c_str(), c.items);
      EXPECT_EQ(out.error, 0) << format;
      EXPECT_EQ(out.records, c.records) << format;
    }
  }
}

// Passes that change the record, or end one, run every one of their count.
INSTANTIATE_TEST_SUITE_P(PassesThatChangeTheRecord, Writes, ::testing::Values(
    Case{"each_pass_appends", "(5('ab'))", 0, {}, {"ababababab"}},
    Case{"each_pass_moves_on_by_one", "(3('ab',TL1))", 0, {}, {"aaab"}},
    Case{"each_pass_writes_a_blank_and_a", "(3(1X,'a'))", 0, {}, {" a a a"}},
    Case{"each_pass_ends_a_record", "(3('a',TL1,/))", 0, {}, {"a", "a", "a", ""}},
    Case{"each_pass_takes_an_item", "(3('ab',TL2,I1))", 0, integers(1, 3), {"123b"}}));

}  // namespace
}  // namespace recio
