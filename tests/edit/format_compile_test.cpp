#include "recio/edit/format_compile.h"

#include <gtest/gtest.h>

#include <string>

namespace recio {
namespace {

// A compact notation for compiled entries, so expectations read like format text:
// repeat count (or ^k for marker k) in front, operands after, "end@N" for the end of
// format with reversion point N ("end@-" for none), "!N" for an error entry.
std::string number_text(int32_t value, bool marker) {
  return (marker ? "^" : "") + std::to_string(value);
}

std::string describe(const CompiledFormat& format, const FormatEntry& entry) {
  using K = FormatEntryKind;
  std::string repeat = entry.has(entry_flag::has_repeat)
                           ? number_text(entry.repeat, entry.has(entry_flag::repeat_is_marker))
                           : "";
  std::string w = entry.has(entry_flag::has_w) ? number_text(entry.w, entry.has(entry_flag::w_is_marker)) : "";
  std::string wd = w + "." + std::to_string(entry.d);
  std::string wde = wd + (entry.has(entry_flag::exponent_letter_d) ? "d" : "e") + std::to_string(entry.e);
  switch (entry.kind) {
    case K::literal: return "'" + std::string(literal_chars(format, entry), literal_length(entry)) + "'";
    case K::scale_factor: return (entry.has(entry_flag::negative_marker) ? "-" : "") + repeat + "P";
    case K::group_start: return "(" + repeat;
    case K::group_end: return ")";
    case K::end_of_format:
      return "end@" + (reversion_point(entry) == no_reversion_point ? std::string("-")
                                                                     : std::to_string(reversion_point(entry)));
    case K::skip_right: return "X" + w;
    case K::tab_to_column: return "T" + w;
    case K::skip_left: return "TL" + w;
    case K::end_record: return repeat + "/";
    case K::stop_if_no_items: return ":";
    case K::keep_record_open: return "$";
    case K::plus_sign_on: return "SP";
    case K::plus_sign_off: return "S";
    case K::blank_mode: return repeat + (entry.w == blank_zero_mode ? "BZ" : "BN");
    case K::integer: return repeat + "I" + wd;
    case K::fixed: return repeat + "F" + wd;
    case K::exponent: return repeat + "E" + wde;
    case K::double_exponent: return repeat + "D" + wd;
    case K::general: return repeat + "G" + wde;
    case K::engineering: return repeat + "EN" + wde;
    case K::scientific: return repeat + "ES" + wde;
    case K::logical: return repeat + "L" + w;
    case K::character: return repeat + "A" + w;
    case K::hexadecimal: return repeat + "Z" + (w.empty() ? "" : wd);
    case K::octal: return repeat + "O" + (w.empty() ? "" : wd);
    case K::base_two: return repeat + "B" + (w.empty() ? "" : wd);
    case K::characters_remaining: return "Q";
    case K::error: return "!" + std::to_string(error_number(entry));
  }
  return "?";
}

std::string compiled(const std::string& text) {
  CompiledFormat format;
  compile_format(text.data(), static_cast<int32_t>(text.size()), format);
  std::string out;
  for (const FormatEntry& entry : format.entries) {
    if (!out.empty()) out += ' ';
    out += describe(format, entry);
  }
  return out;
}

struct Case {
  const char* text;
  const char* entries;
};

class Compiles : public ::testing::TestWithParam<Case> {};

TEST_P(Compiles, IntoEntries) { EXPECT_EQ(compiled(GetParam().text), GetParam().entries) << GetParam().text; }

// The formats the programs use.
INSTANTIATE_TEST_SUITE_P(ProgramFormats, Compiles, ::testing::Values(
    Case{"(F7.5)", "F7.5 end@0"},
    Case{"(^(3X,I3))", "(^0 X3 I3.1 ) end@0"},
    Case{"(^(1X,F5.2,3X))", "(^0 X1 F5.2 X3 ) end@0"},
    Case{"('=======================================')", "'=======================================' end@-"}));

// Blanks and tabs vanish outside literals, even inside numbers and two-letter descriptors;
// commas between descriptors may be left out; letters are read without regard to case.
INSTANTIATE_TEST_SUITE_P(Spelling, Compiles, ::testing::Values(
    Case{"( 1 0X , T R 5,\tI 1\t2 . 3 )", "X10 X5 I12.3 end@0"},
    Case{"  (3XI3)", "X3 I3.1 end@0"},
    Case{"(2x,i3,f7.5,e n10.3,s p,t l2, s s, b z, 2bn)", "X2 I3.1 F7.5 EN10.3e2 SP TL2 S BZ 2BN end@0"},
    Case{"(X,2PF7.5,-3PE12.4,+1P)", "X1 2P F7.5 -3P E12.4e2 1P end@0"},
    Case{"(I3)trailing text )) is ignored", "I3.1 end@0"},
    Case{"(,I3,(,2/,),:,$,\\,)", "I3.1 ( 2/ ) : $ $ end@1"}));

// Every operand form of the descriptors.
INSTANTIATE_TEST_SUITE_P(Operands, Compiles, ::testing::Values(
    Case{"(I5,I5.5,3I2.0)", "I5.1 I5.5 3I2.0 end@0"},
    Case{"(E12.4,E12.4E3,E12.4D3,D12.4,G9.2,G9.2E1,G9.2D1)",
         "E12.4e2 E12.4e3 E12.4d3 D12.4 G9.2e2 G9.2e1 G9.2d1 end@0"},
    Case{"(EN9.2,ES9.2E4,GN9.2,GS9.2)", "EN9.2e2 ES9.2e4 EN9.2e2 ES9.2e2 end@0"},
    Case{"(L2,A,A7,Z,Z8,Z8.8,O3.2,B,B16.4,Q)", "L2 A A7 Z Z8.1 Z8.8 O3.2 B B16.4 Q end@0"},
    Case{"(T5,TL3,TR2,4X,X)", "T5 TL3 X2 X4 X1 end@0"}));

// nH takes the next n characters as they stand; quoted literals undouble their delimiter.
INSTANTIATE_TEST_SUITE_P(Literals, Compiles, ::testing::Values(
    Case{"(3H a',I2)", "' a'' I2.1 end@0"},
    Case{"(1 2H(I3, 'x' ) ))", "'(I3, 'x' ) )' end@0"},
    Case{"(0H)", "'' end@0"},
    Case{"('it''s',\"say \"\"hi\"\" 'x'\",'')", "'it's' 'say \"hi\" 'x'' '' end@-"},
    Case{"('  a  b  ')", "'  a  b  ' end@-"}));

// The k-th ^ of the text is marker k; only the repeat count and the first operand keep it,
// a marker anywhere else is never looked up and counts as 0.
INSTANTIATE_TEST_SUITE_P(Markers, Compiles, ::testing::Values(
    Case{"(^I^,^X,T^,F^.^,-^P,^/,^(A^))", "^0I^1.1 X^2 T^3 F^4.0 -^6P ^7/ (^8 A^9 ) end@6"},
    Case{"(^H,E9.2E^,I^.9)", "'' E9.2e0 I^2.9 end@0"}));

// A fault compiles into the entries before it and one error entry; nothing after it counts.
INSTANTIATE_TEST_SUITE_P(Faults, Compiles, ::testing::Values(
    Case{"I3", "!6981"},
    Case{"", "!6981"},
    Case{"  ", "!6981"},
    Case{"(I)", "!6980"},
    Case{"(L)", "!6980"},
    Case{"(F)", "!6980"},
    Case{"(F7.)", "!6980"},
    Case{"(I3.)", "!6980"},
    Case{"(E10.3E)", "!6980"},
    Case{"(T)", "!6980"},
    Case{"(TL,I3)", "!6980"},
    Case{"(-P)", "!6980"},
    Case{"(+X)", "!6980"},
    Case{"(+2X)", "!6982"},
    Case{"(-2)", "!6982"},
    Case{"(T0)", "!6982"},
    Case{"(I3,TL0)", "I3.1 !6982"},
    Case{"(TR 0)", "!6982"},
    Case{"(3'ab')", "!6983"},
    Case{"(3)", "!6983"},
    Case{"(3", "!6983"},
    Case{"(3T5)", "!6983"},
    Case{"(2SP)", "!6983"},
    Case{"(2:)", "!6983"},
    Case{"(2$)", "!6983"},
    Case{"(2Q)", "!6983"},
    Case{"(2,I3)", "!6983"},
    Case{"(2.5)", "!6983"},
    Case{"(2-1P)", "!6983"},
    Case{"(3^X)", "!6983"},
    Case{"(^5X)", "!6983"},
    Case{"(H)", "!6984"},
    Case{"(P)", "!6984"},
    Case{"(F7)", "!6987"},
    Case{"(E7,I2)", "!6987"},
    Case{"(EN7)", "!6987"},
    Case{"('abc)", "!6988"},
    Case{"(I3,\"ab'", "I3.1 !6988"},
    Case{"(5Habc", "!6988"},
    Case{"(I3", "I3.1 !6988"},
    Case{"((I3)", "( I3.1 ) !6988"},
    Case{"(", "!6988"},
    Case{"(I3,K5)", "I3.1 !6989"},
    Case{"(I3,,I4)", "I3.1 !6989"},
    Case{"(N)", "!6989"},
    Case{"(R)", "!6989"},
    Case{"(.)", "!6989"},
    Case{"(A,.)", "A !6989"},
    Case{"(Z.3)", "Z !6989"},
    Case{"(I3,\x80)", "I3.1 !6989"},
    Case{"(I3.4)", "!6990"},
    Case{"(Z2.3)", "!6990"},
    Case{"(O2.3)", "!6990"},
    Case{"(B2.3)", "!6990"},
    Case{"(EN5.6)", "!6971"},
    Case{"(ES5.2E0)", "!6972"},
    Case{"(2147483648X)", "!6991"},
    Case{"(I3,F2 147 483 648.1)", "I3.1 !6991"},
    Case{"(99999999999999999999H)", "!6991"}));

TEST(CompileFormat, LargestNumberIsAccepted) {
  EXPECT_EQ(compiled("(2147483647X)"), "X2147483647 end@0");
}

TEST(CompileFormat, SixteenLevelsOfGroupsButNotSeventeen) {
  const std::string sixteen = "(" + std::string(16, '(') + "I3" + std::string(16, ')') + ")";
  EXPECT_EQ(compiled(sixteen).substr(compiled(sixteen).size() - 5), "end@0");
  const std::string seventeen = "(" + std::string(17, '(') + "I3" + std::string(17, ')') + ")";
  std::string expected;
  for (int i = 0; i < 16; ++i) expected += "( ";
  EXPECT_EQ(compiled(seventeen), expected + "!6986");
}

TEST(CompileFormat, LengthMinusOneEndsAtTheFirstNul) {
  CompiledFormat format;
  compile_format("(I3)", -1, format);
  EXPECT_EQ(format.entries.size(), 2u);
  compile_format("(I3,\0I4)", -1, format);  // the NUL ends the text inside the parentheses
  EXPECT_EQ(format.entries.back().kind, FormatEntryKind::error);
  EXPECT_EQ(error_number(format.entries.back()), 6988);
}

TEST(CompileFormat, GivenLengthCutsTheText) {
  CompiledFormat format;
  compile_format("(I3)(", 4, format);
  EXPECT_EQ(format.entries.back().kind, FormatEntryKind::end_of_format);
  compile_format("('ab')", 4, format);
  EXPECT_EQ(error_number(format.entries.back()), 6988);
  compile_format("(2Hab)", 5, format);
  EXPECT_EQ(error_number(format.entries.back()), 6988);
}

TEST(CompileFormat, ReusedStorageHoldsOnlyTheNewFormat) {
  CompiledFormat format;
  compile_format("('first',I3,'x')", -1, format);
  compile_format("('ab')", -1, format);
  ASSERT_EQ(format.entries.size(), 2u);
  EXPECT_EQ(std::string(literal_chars(format, format.entries[0]), literal_length(format.entries[0])), "ab");
}

// The reversion point: at the last group opened at the top level (or the first entry),
// only when the stretch from there holds X, nH, unsigned kP, a data edit descriptor,
// a slash or a nested group's parenthesis.
struct Reversion {
  const char* text;
  int32_t point;
  bool stretch_has_data;
};

class ReversionPoint : public ::testing::TestWithParam<Reversion> {};

TEST_P(ReversionPoint, IsSetByWhatTheStretchHolds) {
  CompiledFormat format;
  compile_format(GetParam().text, -1, format);
  const FormatEntry& end = format.entries.back();
  ASSERT_EQ(end.kind, FormatEntryKind::end_of_format) << GetParam().text;
  EXPECT_EQ(reversion_point(end), GetParam().point) << GetParam().text;
  EXPECT_EQ(end.has(entry_flag::stretch_has_data), GetParam().stretch_has_data) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, ReversionPoint, ::testing::Values(
    // what counts
    Reversion{"(I3)", 0, true}, Reversion{"(Q)", 0, true}, Reversion{"(A)", 0, true},
    Reversion{"(1X)", 0, false}, Reversion{"(X)", 0, false}, Reversion{"(2Hab)", 0, false},
    Reversion{"(2P)", 0, false}, Reversion{"(/)", 0, false},
    // what does not
    Reversion{"()", -1, false}, Reversion{"('a',\"b\")", -1, false}, Reversion{"(+2P,-2P)", -1, false},
    Reversion{"(T5,TL2,TR5)", -1, false}, Reversion{"(SP,S,SS,BN,BZ,:,$,\\)", -1, false},
    // the stretch starts at the last top-level group and runs to the end
    Reversion{"(I3,('a'))", -1, false},
    Reversion{"(I3,(1X))", 1, false},
    Reversion{"(I3,(I2),'a')", 1, true},
    Reversion{"(('a'),I3)", 0, true},
    Reversion{"((I3),('a'))", -1, false},
    Reversion{"((I3),(('a')))", 3, false},
    Reversion{"(I2,((I3)),F5.1,(3(A,'x')),T5)", 7, true}));

}  // namespace
}  // namespace recio

namespace recio {
namespace {

// A group start is marked when nothing inside the group, nested groups included, takes an
// item or ends a record. The marks of a format's group starts, in order: 'n' marked, 'i' not.
std::string group_marks(const char* text) {
  CompiledFormat format;
  compile_format(text, -1, format);
  std::string marks;
  for (const FormatEntry& entry : format.entries) {
    if (entry.kind == FormatEntryKind::group_start) marks += entry.has(entry_flag::group_without_items) ? 'n' : 'i';
  }
  return marks;
}

TEST(GroupWithoutItems, MarksGroupsOfNeitherDataDescriptorsNorSlashes) {
  EXPECT_EQ(group_marks("(2('a',1X,T3,TL1,SP,2P,BZ,:,$),3(I2),2(/),2(Q))"), "niii");
  EXPECT_EQ(group_marks("(2(1X,(I3)),2((1X),'a'),2((/)))"), "iinnii");
  EXPECT_EQ(group_marks("(2(3(('x'))),I3)"), "nnn");
  // A group that a fault cuts short is never marked.
  EXPECT_EQ(group_marks("(2('a',K))"), "i");
}

}  // namespace
}  // namespace recio
