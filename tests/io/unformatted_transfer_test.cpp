// Unformatted and binary transfer: every item moves as its bytes in memory order. A
// sequential unformatted record lies between two 4-byte little-endian counts of its bytes; a
// direct unformatted or binary record is exactly RECL bytes, padded with zero bytes; a
// sequential binary file is its bytes and nothing else. Length markers that disagree or run
// past the end of the file fail cleanly.

#include <gtest/gtest.h>

#include "file_statements.h"
#include "recio/statements.h"
#include "hex_bytes.h"
#include "temporary_directory.h"

#include <array>
#include <complex>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace recio {
namespace {

using testing::contents_of;
using testing::finish_statement;
using testing::from_hex;
using testing::make_file;
using testing::open_with;

constexpr int32_t recl = 8;

// One unformatted WRITE on unit 10 (at the record when it is not 0) with the items put.
int32_t write_items(int32_t record, const std::function<int32_t()>& items) {
  int32_t status = record != 0 ? begin_write_unformatted_record(10, record, write_error_return)
                               : begin_write_unformatted(10, write_error_return);
  if (status == 0) status = items();
  return finish_statement(status);
}

// One unformatted READ on unit 10 with end and error return.
int32_t read_items(int32_t record, const std::function<int32_t()>& items) {
  const int32_t flags = read_end_return | read_error_return;
  int32_t status = record != 0 ? begin_read_unformatted_record(10, record, flags)
                               : begin_read_unformatted(10, flags);
  if (status == 0) status = items();
  return finish_statement(status);
}

int32_t put_int(int32_t value) { return put_integer(value); }

struct Kind {
  const char* name;
  testing::Specifiers open;
};
const testing::Specifiers sequential_unformatted{.file = "u.dat", .form = "UNFORMATTED"};
const testing::Specifiers sequential_binary{.file = "u.dat", .form = "BINARY"};
const testing::Specifiers direct_unformatted{.file = "u.dat", .access = "DIRECT", .form = "UNFORMATTED", .recl = &recl};
const testing::Specifiers direct_binary{.file = "u.dat", .access = "DIRECT", .form = "BINARY", .recl = &recl};

class UnformattedTransfer : public testing::InTemporaryDirectory {};

// Every item kind as its bytes, worked out from the layouts of the values: little-endian
// integers, IEEE reals (1.0f is 3F800000, 1.0 is 3FF0000000000000).
TEST_F(UnformattedTransfer, every_item_kind_moves_as_its_bytes) {
  struct Case {
    const char* name;
    std::function<int32_t()> put;
    const char* hex;
  };
  const float halves[] = {0.5f, 2.0f};
  const Case cases[] = {
      {"1-byte integer", [] { return put_integer1(-1); }, "FF"},
      {"2-byte integer", [] { return put_integer2(0x0102); }, "02 01"},
      {"4-byte integer", [] { return put_integer(-2); }, "FE FF FF FF"},
      {"4-byte logical", [] { return put_logical(1); }, "01 00 00 00"},
      {"4-byte real", [] { return put_real(1.0f); }, "00 00 80 3F"},
      {"8-byte real", [] { return put_double(-2.0); }, "00 00 00 00 00 00 00 C0"},
      {"8-byte complex", [] { return put_complex(1.0f, 2.0f); }, "00 00 80 3F 00 00 00 40"},
      {"16-byte complex", [] { return put_double_complex(1.0, -2.0); },
       "00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 C0"},
      {"text of its length", [] { return put_text("ab c", 4); }, "61 62 20 63"},
      {"array of reals in one call", [&] { return put_bytes(halves, sizeof halves); }, "00 00 00 3F 00 00 00 40"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(open_with(10, sequential_binary), 0);
    ASSERT_EQ(write_items(0, c.put), 0) << c.name;
    ASSERT_EQ(close_unit(10, {}, unit_error_return), 0);
    EXPECT_EQ(contents_of("u.dat"), from_hex(c.hex)) << c.name;
    std::remove("u.dat");
  }
}

TEST_F(UnformattedTransfer, records_are_laid_out_by_kind) {
  struct Case {
    const char* name;
    testing::Specifiers open;
    const char* hex;
  };
  // Each writes (7, 1.0f, "ab") as one statement, then an empty statement, then (9) (record 3
  // on a direct unit, which leaves the records before in place).
  const Case cases[] = {
      {"sequential unformatted", sequential_unformatted,
       "0A 00 00 00  07 00 00 00 00 00 80 3F 61 62  0A 00 00 00"
       "00 00 00 00 00 00 00 00"
       "04 00 00 00  09 00 00 00  04 00 00 00"},
      {"sequential binary", sequential_binary, "07 00 00 00 00 00 80 3F 61 62  09 00 00 00"},
      {"direct unformatted", direct_unformatted,
       "07 00 00 00 00 00 80 3F  00 00 00 00 00 00 00 00  09 00 00 00 00 00 00 00"},
      {"direct binary", direct_binary,
       "07 00 00 00 00 00 80 3F  00 00 00 00 00 00 00 00  09 00 00 00 00 00 00 00"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(open_with(10, c.open), 0);
    const bool direct = c.open.access != nullptr;
    // The direct record of 10 bytes is longer than RECL 8: its first 8 bytes, and refused.
    EXPECT_EQ(write_items(0, [] {
                put_integer(7);
                put_real(1.0f);
                return put_text("ab", 2);
              }),
              direct ? 6443 : 0)
        << c.name;
    EXPECT_EQ(write_items(0, [] { return 0; }), 0) << c.name;
    EXPECT_EQ(write_items(direct ? 3 : 0, [] { return put_int(9); }), 0) << c.name;
    ASSERT_EQ(close_unit(10, {}, unit_error_return), 0);
    EXPECT_EQ(contents_of("u.dat"), from_hex(c.hex)) << c.name;
    std::remove("u.dat");
  }
}

// An existing direct file keeps the records not written; an existing sequential file is cut
// where its first output statement begins.
TEST_F(UnformattedTransfer, existing_files) {
  const std::string three_records = from_hex("31 31 31 31 31 31 31 31  32 32 32 32 32 32 32 32  33 33 33 33 33 33 33 33");
  make_file("u.dat", three_records);
  ASSERT_EQ(open_with(10, direct_unformatted), 0);
  EXPECT_EQ(write_items(2, [] { return put_int(9); }), 0);
  ASSERT_EQ(close_unit(10, {}, unit_error_return), 0);
  EXPECT_EQ(contents_of("u.dat"),
            from_hex("31 31 31 31 31 31 31 31  09 00 00 00 00 00 00 00  33 33 33 33 33 33 33 33"));

  make_file("u.dat", from_hex("04 00 00 00 01 00 00 00 04 00 00 00  04 00 00 00 02 00 00 00 04 00 00 00"));
  ASSERT_EQ(open_with(10, sequential_unformatted), 0);
  int32_t a = 0;
  EXPECT_EQ(read_items(0, [&] { return get_integer(&a); }), 0);
  EXPECT_EQ(write_items(0, [] { return put_integer2(3); }), 0);
  ASSERT_EQ(close_unit(10, {}, unit_error_return), 0);
  EXPECT_EQ(contents_of("u.dat"), from_hex("04 00 00 00 01 00 00 00 04 00 00 00  02 00 00 00 03 00 02 00 00 00"));

  make_file("u.dat", three_records);
  ASSERT_EQ(open_with(10, sequential_binary), 0);
  EXPECT_EQ(write_items(0, [] { return put_text("ab", 2); }), 0);
  ASSERT_EQ(close_unit(10, {}, unit_error_return), 0);
  EXPECT_EQ(contents_of("u.dat"), "ab");
}

// The typed statements: an array that lies contiguous in memory moves as one run of bytes.
TEST_F(UnformattedTransfer, typed_statements_move_arrays_as_their_bytes) {
  ASSERT_EQ(open_with(10, sequential_unformatted), 0);
  const std::array<float, 2> halves{0.5f, 2.0f};
  const int16_t shorts[2] = {1, -1};
  const std::vector<std::complex<float>> complexes{{1.0f, 2.0f}};
  EXPECT_EQ((Write(10, unformatted, {.error_return = true}) << int32_t{7} << halves << shorts << complexes << "ab").end(),
            Status::ok);
  ASSERT_EQ(rewind_unit(10, unit_error_return), 0);
  int32_t n = 0;
  std::vector<float> floats(2);
  int16_t back[2] = {};
  std::complex<float> c[1];
  char text[2];
  EXPECT_EQ((Read(10, unformatted, {.error_return = true}) >> n >> floats >> back >> c >> text).end(), Status::ok);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(floats, std::vector<float>(halves.begin(), halves.end()));
  EXPECT_EQ(back[1], -1);
  EXPECT_EQ(c[0], std::complex<float>(1.0f, 2.0f));
  EXPECT_EQ(std::string(text, 2), "ab");
  ASSERT_EQ(close_unit(10, {}, unit_error_return), 0);
  EXPECT_EQ(contents_of("u.dat"), from_hex("1A 00 00 00  07 00 00 00  00 00 00 3F 00 00 00 40  01 00 FF FF"
                                           "00 00 80 3F 00 00 00 40  61 62  1A 00 00 00"));

  const int32_t four = 4;
  ASSERT_EQ(open_with(10, {.file = "d.dat", .access = "DIRECT", .form = "FORMATTED", .recl = &four}), 0);
  EXPECT_EQ((Write(10, Record{2}, "(I4)", {.error_return = true}) << int32_t{42}).end(), Status::ok);
  EXPECT_EQ((Write(10, unformatted, Record{1}, {.error_return = true}) << int32_t{1}).end(), Status{6444});
  int32_t value = 0;
  EXPECT_EQ((Read(10, Record{2}, "(I4)", {.error_return = true}) >> value).end(), Status::ok);
  EXPECT_EQ(value, 42);
  ASSERT_EQ(close_unit(10, {}, unit_error_return), 0);
  EXPECT_EQ(contents_of("d.dat"), from_hex("00 00 00 00 00 00  20 20 34 32 0D 0A"));
}

// An unformatted record is no line: the blanks a formatted statement left owed before its
// kept-open record goes on stay owed across it.
TEST_F(UnformattedTransfer, blanks_owed_stay_owed_across_an_unformatted_statement) {
  ASSERT_EQ(open_with(11, {.file = "t.txt"}), 0);
  ASSERT_EQ(open_with(10, sequential_binary), 0);
  ASSERT_EQ(begin_write(11, "(A,3X,$)", -1, nullptr, 0, write_error_return), 0);
  ASSERT_EQ(put_text("a", 1), 0);
  ASSERT_EQ(end_statement(), 0);
  EXPECT_EQ(write_items(0, [] { return put_int(1); }), 0);
  ASSERT_EQ(testing::write_line(11, "b"), 0);
  close_all_units();
  EXPECT_EQ(contents_of("t.txt"), "a   b\r\n");
}

TEST_F(UnformattedTransfer, sequential_records_read_back_a_record_a_statement) {
  make_file("u.dat", from_hex("08 00 00 00 01 00 00 00 02 00 00 00 08 00 00 00"
                              "04 00 00 00 03 00 00 00 04 00 00 00"
                              "00 00 00 00 00 00 00 00"));
  ASSERT_EQ(open_with(10, sequential_unformatted), 0);
  int32_t a = 0, b = 0;
  // The rest of a record is skipped.
  EXPECT_EQ(read_items(0, [&] { return get_integer(&a); }), 0);
  EXPECT_EQ(a, 1);
  // Items beyond the record.
  EXPECT_EQ(read_items(0, [&] {
              get_integer(&a);
              return get_integer(&b);
            }),
            6523);
  EXPECT_EQ(a, 3);
  // The empty record, then the end of the file.
  EXPECT_EQ(read_items(0, [] { return 0; }), 0);
  EXPECT_EQ(read_items(0, [&] { return get_integer(&a); }), -1);
  // BACKSPACE steps back over the records by their trailing counts.
  EXPECT_EQ(backspace_unit(10, unit_error_return), 0);
  EXPECT_EQ(backspace_unit(10, unit_error_return), 0);
  EXPECT_EQ(backspace_unit(10, unit_error_return), 0);
  EXPECT_EQ(read_items(0, [&] { return get_integer(&b); }), 0);
  EXPECT_EQ(b, 3);
  // ENDFILE after the second record cuts the empty one off.
  EXPECT_EQ(endfile_unit(10, unit_error_return), 0);
  EXPECT_EQ(rewind_unit(10, unit_error_return), 0);
  EXPECT_EQ(read_items(0, [&] {
              get_integer(&a);
              return get_integer(&b);
            }),
            0);
  EXPECT_EQ(b, 2);
  ASSERT_EQ(close_unit(10, {}, unit_error_return), 0);
  EXPECT_EQ(contents_of("u.dat").size(), 28u);
}

TEST_F(UnformattedTransfer, binary_and_direct_reads) {
  make_file("u.dat", from_hex("01 00 00 00 02 00 00 00 03 00"));
  ASSERT_EQ(open_with(10, sequential_binary), 0);
  int32_t a = 0;
  int16_t h = 0;
  EXPECT_EQ(read_items(0, [&] { return get_integer(&a); }), 0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(read_items(0, [&] { return get_integer(&a); }), 0);
  EXPECT_EQ(a, 2);
  // The end of the file inside an item is the end of the file.
  EXPECT_EQ(read_items(0, [&] { return get_integer(&a); }), -1);
  EXPECT_EQ(rewind_unit(10, unit_error_return), 0);
  EXPECT_EQ(read_items(0, [&] { return get_bytes(&a, 4); }), 0);
  EXPECT_EQ(backspace_unit(10, unit_error_return), 6437);
  ASSERT_EQ(close_unit(10, {}, unit_error_return), 0);

  make_file("u.dat", from_hex("01 00 00 00 02 00 00 00  03 00 00 00 04 00 00 00"));
  ASSERT_EQ(open_with(10, direct_unformatted), 0);
  EXPECT_EQ(read_items(2, [&] { return get_integer(&a); }), 0);
  EXPECT_EQ(a, 3);
  InquireResult result;
  ASSERT_EQ(inquire_unit(10, result, unit_error_return), 0);
  EXPECT_EQ(result.nextrec, 3);
  EXPECT_EQ(result.recl, 8);
  EXPECT_EQ(result.access, "DIRECT");
  EXPECT_EQ(result.form, "UNFORMATTED");
  // Beyond the record, beyond the file, then a record named again.
  EXPECT_EQ(read_items(1, [&] {
              get_bytes(&a, 4);
              get_bytes(&a, 4);
              return get_integer2(&h);
            }),
            6523);
  EXPECT_EQ(read_items(3, [&] { return get_integer(&a); }), -1);
  EXPECT_EQ(read_items(0, [&] { return get_integer(&a); }), -1);
  EXPECT_EQ(read_items(1, [&] { return get_integer(&a); }), 0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(read_items(0, [&] { return get_integer2(&h); }), 0);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(read_items(-1, [&] { return get_integer2(&h); }), 6441);
  // A formatted statement, and a record number on a sequential unit.
  EXPECT_EQ(begin_read_record(10, 1, "(I4)", -1, read_error_return), 0);
  EXPECT_EQ(get_integer(&a), 6200);
  EXPECT_EQ(end_statement(), 6200);
  EXPECT_EQ(endfile_unit(10, unit_error_return), 6438);
  ASSERT_EQ(open_with(11, {.file = "s.dat", .form = "UNFORMATTED"}), 0);
  EXPECT_EQ(begin_write_unformatted_record(11, 1, write_error_return), 0);
  EXPECT_EQ(end_statement(), 6445);
  // Bytes in a formatted statement, and an unformatted statement on a formatted unit.
  EXPECT_EQ(begin_write(default_output_unit, "(I4)", -1, nullptr, 0, write_error_return), 0);
  EXPECT_EQ(put_bytes(&a, 4), 6447);
  EXPECT_EQ(end_statement(), 6447);
  EXPECT_EQ(begin_write_unformatted(default_output_unit, write_error_return), 0);
  EXPECT_EQ(end_statement(), 6444);
  EXPECT_EQ(begin_write_unformatted(11, write_error_return), 0);
  EXPECT_EQ(put_bytes(nullptr, 4), 6448);
  EXPECT_EQ(end_statement(), 6448);
}

TEST_F(UnformattedTransfer, bad_length_markers_fail_cleanly) {
  struct Case {
    const char* name;
    const char* hex;
    int32_t error;
  };
  const Case cases[] = {
      {"twins disagree", "04 00 00 00 07 00 00 00 05 00 00 00", 6524},
      {"count past the end", "10 00 00 00 07 00 00 00 10 00 00 00", 6525},
      {"huge count", "FF FF FF FF 07 00 00 00 FF FF FF FF", 6525},
      {"count above 2^31 - 1", "00 00 00 80 07 00 00 00", 6525},
      {"file ends within the markers", "04 00 00", 6525},
      {"no trailing marker", "04 00 00 00 07 00 00 00", 6525},
  };
  for (const Case& c : cases) {
    make_file("u.dat", from_hex(c.hex));
    ASSERT_EQ(open_with(10, sequential_unformatted), 0);
    int32_t a = 0;
    EXPECT_EQ(read_items(0, [&] { return get_integer(&a); }), c.error) << c.name;
    ASSERT_EQ(close_unit(10, {}, unit_error_return), 0);
  }
  // BACKSPACE over a record whose trailing count was changed under the unit: pointing before
  // the start of the file, or disagreeing with its twin.
  const Case backspaces[] = {
      {"before the start", "04 00 00 00 07 00 00 00 40 00 00 00", 6525},
      {"twins disagree", "04 00 00 00 07 00 00 00 00 00 00 00", 6524},
  };
  for (const Case& c : backspaces) {
    make_file("u.dat", from_hex("04 00 00 00 07 00 00 00 04 00 00 00"));
    ASSERT_EQ(open_with(10, sequential_unformatted), 0);
    int32_t a = 0;
    EXPECT_EQ(read_items(0, [&] { return get_integer(&a); }), 0) << c.name;
    make_file("u.dat", from_hex(c.hex));
    EXPECT_EQ(backspace_unit(10, unit_error_return), c.error) << c.name;
    ASSERT_EQ(close_unit(10, {}, unit_error_return), 0);
  }
}

TEST_F(UnformattedTransfer, disagreeing_markers_are_reported) {
  EXPECT_EXIT(
      {
        make_file("u.dat", from_hex("04 00 00 00 07 00 00 00 05 00 00 00"));
        open_with(10, sequential_unformatted);
        int32_t a = 0;
        begin_read_unformatted(10, 0);
        get_integer(&a);
        end_statement();
      },
      ::testing::ExitedWithCode(1),
      "\r\nrun-time error F6524: READ\\(u\\.dat\\)\r\n- length markers of an unformatted record disagree");
}

// A record that fits the block with its trailing count is read whole into the block, a larger
// one from the file item by item: both read the same, items beyond them are 6523 after the
// items before, and the unit stands after the record either way.
TEST_F(UnformattedTransfer, records_read_through_the_block_and_past_it_read_alike) {
  const int32_t blocksize = 16;
  testing::Specifiers small_block = sequential_unformatted;
  small_block.blocksize = &blocksize;
  make_file("u.dat", from_hex("0C 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 0C 00 00 00"
                              "10 00 00 00 04 00 00 00 05 00 00 00 06 00 00 00 07 00 00 00 10 00 00 00"
                              "0C 00 00 00 08 00 00 00 09 00 00 00 0A 00 00 00 0C 00 00 00"
                              "04 00 00 00 0B 00 00 00 05 00 00 00"));
  ASSERT_EQ(open_with(10, small_block), 0);
  for (int pass = 0; pass < 2; ++pass) {
    std::array<int32_t, 5> v{};
    // Three items of the 12-byte record (in the block), four of the 16-byte one (from the file).
    EXPECT_EQ(read_items(0, [&] { get_integer(&v[0]); get_integer(&v[1]); return get_integer(&v[2]); }), 0);
    EXPECT_EQ((std::array<int32_t, 3>{v[0], v[1], v[2]}), (std::array<int32_t, 3>{1, 2, 3}));
    EXPECT_EQ(read_items(0, [&] { get_integer(&v[0]); get_integer(&v[1]); get_integer(&v[2]); return get_integer(&v[3]); }), 0);
    EXPECT_EQ((std::array<int32_t, 4>{v[0], v[1], v[2], v[3]}), (std::array<int32_t, 4>{4, 5, 6, 7}));
    // One item beyond the held record: the three before it are read.
    v = {};
    EXPECT_EQ(read_items(0, [&] {
                for (int i = 0; i < 3; ++i) get_integer(&v[static_cast<size_t>(i)]);
                return get_integer(&v[3]);
              }),
              6523);
    EXPECT_EQ((std::array<int32_t, 3>{v[0], v[1], v[2]}), (std::array<int32_t, 3>{8, 9, 10}));
    // Its twin was read with it: a trailing count that disagrees is still 6524.
    EXPECT_EQ(read_items(0, [&] { return get_integer(&v[4]); }), 6524);
    EXPECT_EQ(rewind_unit(10, unit_error_return), 0);
  }
  ASSERT_EQ(close_unit(10, {}, unit_error_return), 0);
}

// A record that begins in the block and ends beyond it is gathered from two reads of it; found
// faulty, it leaves the unit before it. With a block of 512 bytes, record 1 (500 bytes) takes
// bytes 0 to 508 and record 2 (100 bytes) begins at 508: BACKSPACE after its failure steps
// back over record 1, which reads again.
TEST_F(UnformattedTransfer, a_record_across_the_block_end_that_fails_leaves_the_unit_before_it) {
  const auto count = [](uint32_t n) {
    return std::string{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8), '\0', '\0'};
  };
  const std::string first = count(500) + std::string(500, 'a') + count(500);
  struct Case {
    const char* name;
    std::string second;
    int32_t error;
  };
  const Case cases[] = {
      {"twins disagree", count(100) + std::string(100, 'b') + count(99), 6524},
      {"count past the end", count(100) + std::string(50, 'b'), 6525},
  };
  const int32_t blocksize = 512;
  testing::Specifiers small_block = sequential_unformatted;
  small_block.blocksize = &blocksize;
  for (const Case& c : cases) {
    make_file("u.dat", first + c.second);
    ASSERT_EQ(open_with(10, small_block), 0);
    char bytes[500] = {};
    EXPECT_EQ(read_items(0, [&] { return get_bytes(bytes, 500); }), 0) << c.name;
    EXPECT_EQ(read_items(0, [&] { return get_bytes(bytes, 1); }), c.error) << c.name;
    EXPECT_EQ(backspace_unit(10, unit_error_return), 0) << c.name;
    bytes[499] = 0;
    EXPECT_EQ(read_items(0, [&] { return get_bytes(bytes, 500); }), 0) << c.name;
    EXPECT_EQ(bytes[499], 'a') << c.name;
    ASSERT_EQ(close_unit(10, {}, unit_error_return), 0);
  }
}

TEST_F(UnformattedTransfer, many_records_are_read_back) {
  constexpr int count = 100000;
  ASSERT_EQ(open_with(10, sequential_unformatted), 0);
  for (int i = 1; i <= count; ++i) ASSERT_EQ(write_items(0, [i] { return put_int(i); }), 0) << i;
  ASSERT_EQ(rewind_unit(10, unit_error_return), 0);
  for (int i = 1; i <= count; ++i) {
    int32_t a = 0;
    ASSERT_EQ(read_items(0, [&] { return get_integer(&a); }), 0) << i;
    ASSERT_EQ(a, i);
  }
  int32_t a = 0;
  EXPECT_EQ(read_items(0, [&] { return get_integer(&a); }), -1);
  ASSERT_EQ(close_unit(10, {}, unit_error_return), 0);
  EXPECT_EQ(contents_of("u.dat").size(), size_t{count} * 12);
}

}  // namespace
}  // namespace recio
