// Input statements with a format: fields taken from fixed columns of each record, positions,
// slash, colon, Q and reversion, PAD and BLANK of the unit, every item kind.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fake_system.h"
#include "recio/recio.h"
#include "temporary_directory.h"

namespace recio {
namespace {

// With both flags set, a failing call returns its status to the test: -1 at the end of the file, a
// positive code for an error. With flags 0 the same failure ends the process instead.
constexpr int32_t returns = read_end_return | read_error_return;

// A statement of integer items and what it reads.
struct IntegerStatement {
  const char* format;
  // The number of values is also the number of items the statement asks for, so it decides how far
  // the format is followed and whether it reverts.
  std::vector<int32_t> values;
};

class FormattedInput : public testing::OnFakeSystem {
 protected:
  // Stops at the first item that fails, but still calls end_statement, so the statement is closed
  // before the next begin_read. The first failure wins over the status of the end, which counts
  // only when every item succeeded; a fault met after the last item is therefore returned too.
  int32_t read_integers(const char* format, int32_t* values, int n) {
    int32_t status = begin_read(default_input_unit, format, -1, nullptr, 0, nullptr, returns);
    for (int i = 0; i < n && status == 0; ++i) status = get_integer(&values[i]);
    const int32_t end = end_statement();
    return status != 0 ? status : end;
  }

  // The statements one after another on the input, each reading its values.
  void expect_statements(const std::vector<IntegerStatement>& statements) {
    for (const IntegerStatement& statement : statements) {
      // Prefilled with -1, which no caller expects, so an item that is never stored shows up as a
      // mismatch.
      std::vector<int32_t> values(statement.values.size(), -1);
      EXPECT_EQ(read_integers(statement.format, values.data(), static_cast<int>(values.size())), 0)
          << statement.format;
      EXPECT_EQ(values, statement.values) << statement.format;
    }
  }
};

TEST_F(FormattedInput, fixed_columns_of_a_data_record) {
  // I5 takes "   42", F10.3 the next ten columns "    12.345", 2X skips two blanks and A8 takes
  // the rest. The decimal point in the field overrides the 3 of F10.3.
  system.reads = {"   42    12.345  ABCDEFGH\n"};
  int32_t count = 0;
  float value = 0;
  char name[8];
  ASSERT_EQ(begin_read(default_input_unit, "(I5,F10.3,2X,A8)", -1, nullptr, 0, nullptr, returns),
            0);
  EXPECT_EQ(get_integer(&count), 0);
  EXPECT_EQ(get_real(&value), 0);
  EXPECT_EQ(get_text(name, 8), 0);
  EXPECT_EQ(end_statement(), 0);
  EXPECT_EQ(count, 42);
  EXPECT_EQ(value, 12.345f);
  EXPECT_EQ(std::string(name, 8), "ABCDEFGH");
}

TEST_F(FormattedInput, blanks_inside_a_field_are_not_separators) {
  // The first I3 covers "1 2" and drops the inner blank, giving 12; the second covers "  3".
  system.reads = {"1 2  3\n"};
  expect_statements({{"(I3,I3)", {12, 3}}});
}

TEST_F(FormattedInput, reversion_and_slash_go_on_with_the_next_record) {
  // For the second item, (I3) starts over on a new record, so the first statement uses up records
  // 1 and 2. The slash statement takes 4 and 5, and the last one finds 6.
  system.reads = {"  1  2\n  3\n  4\n  5\n  6\n"};
  expect_statements({
      {"(I3)", {1, 3}},  // the 2 of the first record is not read
      {"(I3/I3)", {4, 5}},
      {"(I3)", {6}},
  });
}

TEST_F(FormattedInput, colon_ends_the_statement_before_a_slash) {
  // Each statement has a single item, so what follows the first I3 decides how many records are
  // consumed. The colon stops the format there and record 2 stays for the next statement; without
  // it the slash is still carried out, which uses up record 4 after 3 is read.
  system.reads = {"  1\n  2\n  3\n  4\n"};
  expect_statements({
      {"(I3,:,/,I3)", {1}},  // one record
      {"(I3)", {2}},
      {"(I3,/,I3)", {3}},  // the slash skips a record
  });
  int32_t value = 0;
  EXPECT_EQ(read_integers("(I3)", &value, 1), -1);  // nothing left after record 4
}

TEST_F(FormattedInput, positions_move_within_the_record) {
  struct Case {
    const char* format;
    int32_t expected[3];
  };
  // Columns of "0012345678": T5 is its fifth character, TL goes back, not before the start.
  const Case cases[] = {
      {"(T5,I2,TL4,I2,1X,I1)", {34, 12, 4}},
      {"(I2,TL5,I2,TR3,I1)", {0, 0, 4}},
      {"(3X,I2,T1,I3,X,I1)", {23, 1, 3}},
      {"(T9,I4,T1,I1,TL1,I1)", {78, 0, 0}},  // a field past the record's end reads as blanks
  };
  for (const Case& c : cases) {
    system.reads = {"0012345678\n"};
    int32_t values[3] = {-1, -1, -1};
    EXPECT_EQ(read_integers(c.format, values, 3), 0) << c.format;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(values[i], c.expected[i]) << c.format << " item " << i;
  }
}

TEST_F(FormattedInput, q_gives_the_characters_left_in_the_record) {
  // Q takes an item of its own but no characters: after I2 has read "12", three remain. The empty
  // second record gives 0.
  system.reads = {"12345\n\n"};
  expect_statements({{"(I2,Q)", {12, 3}}, {"(Q)", {0}}});
}

TEST_F(FormattedInput, a_short_record_reads_as_blanks_that_are_never_zeros) {
  // Both records show 12 under BZ, yet only the second holds the three trailing blanks, which turn
  // into 12000. Columns filled in past the end of the first leave it at 12.
  system.reads = {"12\n12   \n1.5\n"};
  expect_statements({
      {"(BZ,I5)", {12}},
      {"(BZ,I5)", {12000}},  // blanks the record holds are zeros
  });
  float real = 0;
  ASSERT_EQ(begin_read(default_input_unit, "(F8.2)", -1, nullptr, 0, nullptr, returns), 0);
  EXPECT_EQ(get_real(&real), 0);
  EXPECT_EQ(end_statement(), 0);
  EXPECT_EQ(real, 1.5f);
}

TEST_F(FormattedInput, a_width_of_0_is_no_width_for_a_and_z) {
  // A0 takes its width from the three-character item, 3X passes over DEF, and Z0 reads the four
  // digits 0102 into the two-byte item.
  system.reads = {"ABCDEF0102\n"};
  char text[3];
  int16_t bits = 0;
  ASSERT_EQ(begin_read(default_input_unit, "(A0,3X,Z0)", -1, nullptr, 0, nullptr, returns), 0);
  EXPECT_EQ(get_text(text, 3), 0);
  EXPECT_EQ(get_integer2(&bits), 0);
  EXPECT_EQ(end_statement(), 0);
  EXPECT_EQ(std::string(text, 3), "ABC");
  EXPECT_EQ(bits, 0x0102);
}

TEST_F(FormattedInput, a_carriage_return_ends_the_record) {
  // The second I3 finds nothing after the carriage return and gives 0. The "  8" up to the line
  // feed is dropped, since the next statement reads 9.
  system.reads = {"  7\r  8\n  9\r\n"};
  expect_statements({{"(I3,I3)", {7, 0}}, {"(I3)", {9}}});
}

TEST_F(FormattedInput, every_item_kind) {
  // The fields sit edge to edge: " .T", "ABCD", "ff00", "377", " 101", " -128", "1234". Changing
  // one width shifts every field after it in that record.
  system.reads = {
      " .TABCDff00377 101 -1281234\n"
      "  1.5E+02 -2.5D-01  0.75\n"
      "  1.0 -2.0   3.5   4.5\n"};
  int32_t logical = 0;
  char text[4];
  int32_t hexadecimal = 0, octal = 0;
  int16_t binary = 0;
  int8_t small = 0;
  int16_t middle = 0;
  double wide = 0, exponent = 0, general = 0;
  float complex_parts[2] = {};
  double wide_parts[2] = {};
  ASSERT_EQ(begin_read(default_input_unit, "(L3,A4,Z4,O3,B4,I5,I4/E9.2,D9.2,G6.2/2F5.1,2F6.1)", -1,
                       nullptr, 0, nullptr, returns),
            0);
  // The calls must follow the order of the descriptors, because each takes the next one. A complex
  // item takes two, its real part and then its imaginary part, hence 2F5.1 and 2F6.1.
  EXPECT_EQ(get_logical(&logical), 0);
  EXPECT_EQ(get_text(text, 4), 0);
  EXPECT_EQ(get_integer(&hexadecimal), 0);
  EXPECT_EQ(get_integer(&octal), 0);
  EXPECT_EQ(get_integer2(&binary), 0);
  EXPECT_EQ(get_integer1(&small), 0);
  EXPECT_EQ(get_integer2(&middle), 0);
  EXPECT_EQ(get_double(&wide), 0);
  EXPECT_EQ(get_double(&exponent), 0);
  EXPECT_EQ(get_double(&general), 0);
  EXPECT_EQ(get_complex(complex_parts), 0);
  EXPECT_EQ(get_double_complex(wide_parts), 0);
  EXPECT_EQ(end_statement(), 0);
  EXPECT_EQ(logical, 1);
  EXPECT_EQ(std::string(text, 4), "ABCD");
  EXPECT_EQ(hexadecimal, 0xFF00);
  EXPECT_EQ(octal, 255);
  EXPECT_EQ(binary, 5);
  EXPECT_EQ(small, -128);
  EXPECT_EQ(middle, 1234);
  EXPECT_EQ(wide, 150.0);
  EXPECT_EQ(exponent, -0.25);
  EXPECT_EQ(general, 0.75);
  EXPECT_EQ(complex_parts[0], 1.0f);
  EXPECT_EQ(complex_parts[1], -2.0f);
  EXPECT_EQ(wide_parts[0], 3.5);
  EXPECT_EQ(wide_parts[1], 4.5);
}

TEST_F(FormattedInput, faults_of_fields_formats_and_items) {
  struct Case {
    const char* record;
    const char* format;
    int32_t code;
  };
  const Case cases[] = {
      {"  1", "('x',I3)", 6509},  // a literal
      {"  1", "(K,I3)", 6989},    // a fault before the item
      {"  1", "(I3,K)", 6989},    // met while the format is finished
      {"  1", "(I3,I3,K)", 0},    // the items ran out at the second I3
      {"  1", "()", 6207},        // no descriptor for the item
      {"  1", "(F3.0)", 6207},    // a real descriptor for an integer item
      {"  1", "(L3)", 6207},     {"1.5", "(I3)", 6101},
      {"1 -", "(I3)", 6101},     {"99999999999", "(I11)", 6100},
      {"GG", "(Z2)", 6514},      {"1FFFFFFFF", "(Z9)", 6515},
  };
  // The code may come from begin_read, the item or end_statement; read_integers returns whichever
  // is first. The range cases exceed 32 bits: 99999999999 as a decimal, and 1FFFFFFFF with its
  // nine hexadecimal digits.
  for (const Case& c : cases) {
    system.reads = {std::string(c.record) + "\n"};
    int32_t value = 0;
    EXPECT_EQ(read_integers(c.format, &value, 1), c.code) << c.format << " on " << c.record;
  }
  system.reads = {"  x\n  128\n"};
  float real = 0;
  ASSERT_EQ(begin_read(default_input_unit, "(I3)", -1, nullptr, 0, nullptr, returns), 0);
  // The code for a descriptor that doesn't fit depends on the item: 6206 for a real, 6205 for
  // text, 6207 for the integers above.
  EXPECT_EQ(get_real(&real), 6206);
  end_statement();
  char text[2];
  ASSERT_EQ(begin_read(default_input_unit, "(I3)", -1, nullptr, 0, nullptr, returns), 0);
  EXPECT_EQ(get_text(text, 2), 6205);
  end_statement();
  system.reads = {"  x\n  128\n"};
  int32_t logical = 0;
  ASSERT_EQ(begin_read(default_input_unit, "(L3)", -1, nullptr, 0, nullptr, returns), 0);
  EXPECT_EQ(get_logical(&logical), 6513);
  end_statement();
  int8_t small = 0;
  ASSERT_EQ(begin_read(default_input_unit, "(I5)", -1, nullptr, 0, nullptr, returns), 0);
  // 128 is a valid integer but one more than an int8_t holds, so the range is that of the item,
  // not of the field.
  EXPECT_EQ(get_integer1(&small), 6100);
  end_statement();
}

TEST_F(FormattedInput, a_faulty_field_is_reported_for_the_read_statement) {
  system.reads = {"  x\n"};
  // Flags 0 make get_integer end the process, so end_statement is not reached. EXPECT_EXIT runs
  // the block in a child process, which keeps the test itself alive.
  EXPECT_EXIT(
      {
        int32_t value = 0;
        begin_read(default_input_unit, "(I3)", -1, nullptr, 0, nullptr, 0);
        get_integer(&value);
      },
      ::testing::ExitedWithCode(1),
      "\r\nrun-time error F6101: READ\\(CON\\)\r\n- invalid integer\r\n");
}

class FormattedFileInput : public testing::InTemporaryDirectory {
 protected:
  // The value must not be null, because strlen reads it; a specifier left out is passed as a
  // default OpenText instead.
  static OpenText text(const char* value) {
    return OpenText{value, static_cast<int32_t>(std::strlen(value))};
  }

  int32_t open_with(const char* blank, const char* pad) {
    const OpenText none;
    return open_unit(10, text("data.txt"), none, none, none, nullptr, text(blank), none, none, none,
                     text(pad), nullptr, none, nullptr, none, none, none, read_error_return);
  }

  int32_t read_one(const char* format, int32_t& value) {
    int32_t status = begin_read(10, format, -1, nullptr, 0, nullptr, returns);
    if (status == 0) status = get_integer(&value);
    const int32_t end = end_statement();
    return status != 0 ? status : end;
  }

  // The array length is fixed at six because (A) has no width and takes that of the item.
  int32_t read_text(char (&text)[6]) {
    int32_t status = begin_read(10, "(A)", -1, nullptr, 0, nullptr, returns);
    if (status == 0) status = get_text(text, 6);
    const int32_t end = end_statement();
    return status != 0 ? status : end;
  }
};

// Regression: a statement that met a record longer than a formatted read takes left the rest
// of it, which the next statements read as records of their own.
TEST_F(FormattedFileInput, a_record_too_long_is_skipped_whole) {
  // 16,777,216 characters, the longest record accepted. The two cases stand on either side of the
  // limit, and in both the next read must start at "second".
  constexpr size_t longest = size_t{1} << 24;
  const struct {
    size_t length;
    int32_t status;
  } cases[] = {{longest, 0}, {longest + 1000, 6516}};
  for (const auto& c : cases) {
    testing::make_file("data.txt", std::string(c.length, 'A') + "\nsecond\n");
    ASSERT_EQ(open_unit(10, "data.txt", 8), 0);
    char first[6] = {};
    EXPECT_EQ(read_text(first), c.status) << c.length;
    char next[6] = {};
    EXPECT_EQ(read_text(next), 0) << c.length;
    EXPECT_EQ(std::string(next, 6), "second") << c.length;
    // Frees unit 10 so that the next round can rewrite the file and connect it again.
    close_unit(10, OpenText{}, 0);
  }
}

TEST_F(FormattedFileInput, blank_and_pad_of_the_unit) {
  testing::make_file("data.txt", "1 2\n1 2\n12\n12\n");
  // With BLANK='ZERO' the inner blank of "1 2" counts as a digit and gives 102, where BN gives 12
  // for the same text. PAD='NO' matters only in the last read, where I3 wants three columns of a
  // two-character record.
  ASSERT_EQ(open_with("ZERO", "NO"), 0);
  int32_t value = 0;
  EXPECT_EQ(read_one("(I3)", value), 0);
  EXPECT_EQ(value, 102);  // BLANK='ZERO'
  EXPECT_EQ(read_one("(BN,I3)", value), 0);
  EXPECT_EQ(value, 12);  // BN within the statement
  EXPECT_EQ(read_one("(I2)", value), 0);
  EXPECT_EQ(value, 12);
  EXPECT_EQ(read_one("(I3)", value), 6512);  // PAD='NO': the record is too short
}

}  // namespace
}  // namespace recio
