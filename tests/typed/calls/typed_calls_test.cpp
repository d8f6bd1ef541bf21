// Each typed statement call is exactly one plain call, made in the program's order: the
// plain calls are replaced here by fakes that write down what they were given.

#include <gtest/gtest.h>

#include <array>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "recio/statements.h"

namespace {

// Stands in for the runtime beneath the typed statements: each statement a case runs ends up in
// the fakes defined below in namespace recio, which turn the call's name and arguments into one
// string. Those strings collect in the global calls, and the fake's return value comes from
// next_result, so a test can both read back what was called and choose the status a call reports.
// TypedCalls runs a table of cases, each a lambda and the full list of strings it must leave
// behind. TypedStatus instead sets next_result just before a statement and checks the status that
// comes out. Both globals are shared by all tests, so a test has to set or clear them before it
// relies on them.
std::vector<std::string> calls;
int32_t next_result = 0;  // what the next fake call returns

// Hands out next_result once and sets it back to 0, so a planned failure hits only the very next
// fake call and the calls after it succeed unless the test plans another.
int32_t record(std::string call) {
  calls.push_back(std::move(call));
  const int32_t result = next_result;
  next_result = 0;
  return result;
}

// Keeps an absent text apart from an empty one: a null pointer gives null, while a zero length
// gives two quotes with nothing between. The text is cut by length and not at a NUL, so embedded
// NULs survive and show up in the comparison.
std::string text_or_null(const char* text, int32_t length) {
  return text == nullptr ? "null" : "'" + std::string(text, static_cast<size_t>(length)) + "'";
}

std::string open_text(recio::OpenText t) { return text_or_null(t.text, t.length); }
// Optional numbers arrive as pointers, so null means the specifier was not given, which a plain 0
// could not express.
std::string open_number(const int32_t* n) { return n == nullptr ? "null" : std::to_string(*n); }

}  // namespace

namespace recio {

int32_t begin_write(int32_t unit, const char* format, int32_t format_length, const char* advance,
                    int32_t advance_length, int32_t flags) {
  // Lengths are not printed as numbers; they show through the quoted text, which would come out
  // too short or too long if a wrong length were passed.
  return record("begin_write " + std::to_string(unit) + " " + text_or_null(format, format_length) + " " +
                text_or_null(advance, advance_length) + " " + std::to_string(flags));
}
int32_t begin_read(int32_t unit, const char* format, int32_t format_length, const char* advance,
                   int32_t advance_length, int32_t* size, int32_t flags) {
  // The size target is printed only as present or absent, because its address differs from run to
  // run and could not be written in an expected string.
  return record("begin_read " + std::to_string(unit) + " " + text_or_null(format, format_length) + " " +
                text_or_null(advance, advance_length) + (size != nullptr ? " size " : " - ") +
                std::to_string(flags));
}
int32_t put_integer(int32_t v) { return record("put_integer " + std::to_string(v)); }
// std::to_string promotes int8_t to int, so 5 is recorded as the digit 5 and not as a character
// code.
int32_t put_integer1(int8_t v) { return record("put_integer1 " + std::to_string(v)); }
int32_t put_integer2(int16_t v) { return record("put_integer2 " + std::to_string(v)); }
int32_t put_logical(int32_t v) { return record("put_logical " + std::to_string(v)); }
// std::to_string prints floating values with six decimals, hence put_real 1.500000 for 1.5f in the
// expected lists.
int32_t put_real(float v) { return record("put_real " + std::to_string(v)); }
int32_t put_double(double v) { return record("put_double " + std::to_string(v)); }
int32_t put_complex(float r, float i) { return record("put_complex " + std::to_string(r) + " " + std::to_string(i)); }
int32_t put_double_complex(double r, double i) {
  return record("put_double_complex " + std::to_string(r) + " " + std::to_string(i));
}
int32_t put_text(const char* text, int32_t length) { return record("put_text " + text_or_null(text, length)); }
// Stores a known value, as get_real does with 0.5, so a case can tell whether the pointer passed
// on was really the caller's variable.
int32_t get_integer(int32_t* target) {
  *target = 7;
  return record("get_integer");
}
int32_t get_real(float* target) {
  *target = 0.5f;
  return record("get_real");
}
// The targets of this and the following get fakes stay untouched, so a case may pass uninitialised
// variables as long as it does not look at them afterwards.
int32_t get_integer1(int8_t*) { return record("get_integer1"); }
int32_t get_integer2(int16_t*) { return record("get_integer2"); }
int32_t get_double(double*) { return record("get_double"); }
int32_t get_logical(int32_t*) { return record("get_logical"); }
int32_t get_text(char*, int32_t length) { return record("get_text " + std::to_string(length)); }
int32_t get_complex(float*) { return record("get_complex"); }
int32_t get_double_complex(double*) { return record("get_double_complex"); }
// The buffer is neither changed nor recorded, so a case that writes to an internal file and then
// reads it still finds its original characters there.
int32_t begin_write_internal(char*, int32_t record_length, int32_t record_count, const char* format,
                             int32_t format_length, int32_t flags) {
  return record("begin_write_internal " + std::to_string(record_length) + " " + std::to_string(record_count) +
                " " + text_or_null(format, format_length) + " " + std::to_string(flags));
}
int32_t begin_read_internal(const char* buffer, int32_t record_length, int32_t record_count, const char* format,
                            int32_t format_length, int32_t flags) {
  // Prints exactly record_length * record_count characters, so characters beyond the last whole
  // record must not appear in the expected string.
  return record("begin_read_internal " + text_or_null(buffer, record_length * record_count) + " " +
                std::to_string(record_length) + " " + std::to_string(record_count) + " " +
                text_or_null(format, format_length) + " " + std::to_string(flags));
}
int32_t begin_write_record(int32_t unit, int32_t number, const char* format, int32_t format_length, int32_t flags) {
  return record("begin_write_record " + std::to_string(unit) + " " + std::to_string(number) + " " +
                text_or_null(format, format_length) + " " + std::to_string(flags));
}
int32_t begin_read_record(int32_t unit, int32_t number, const char* format, int32_t format_length, int32_t flags) {
  return record("begin_read_record " + std::to_string(unit) + " " + std::to_string(number) + " " +
                text_or_null(format, format_length) + " " + std::to_string(flags));
}
int32_t begin_write_unformatted(int32_t unit, int32_t flags) {
  return record("begin_write_unformatted " + std::to_string(unit) + " " + std::to_string(flags));
}
int32_t begin_read_unformatted(int32_t unit, int32_t flags) {
  return record("begin_read_unformatted " + std::to_string(unit) + " " + std::to_string(flags));
}
int32_t begin_write_unformatted_record(int32_t unit, int32_t number, int32_t flags) {
  return record("begin_write_unformatted_record " + std::to_string(unit) + " " + std::to_string(number) + " " +
                std::to_string(flags));
}
int32_t begin_read_unformatted_record(int32_t unit, int32_t number, int32_t flags) {
  return record("begin_read_unformatted_record " + std::to_string(unit) + " " + std::to_string(number) + " " +
                std::to_string(flags));
}
// The count is in bytes, not elements; the data itself is not recorded, so only the size of a
// block transfer is checked here.
int32_t put_bytes(const void*, int64_t count) { return record("put_bytes " + std::to_string(count)); }
int32_t get_bytes(void*, int64_t count) { return record("get_bytes " + std::to_string(count)); }
// Takes one or more values: a single repeat count and a list of them are recorded under the same
// name and differ only in how many numbers follow.
int32_t set_repeat_values(const int32_t* values, int32_t count) {
  std::string call = "set_repeat_values";
  for (int32_t i = 0; i < count; ++i) call += " " + std::to_string(values[i]);
  return record(call);
}
int32_t end_statement() { return record("end_statement"); }
// Most parameters share the type OpenText, so the compiler would accept two of them swapped.
// Printing every one in its fixed position is what lets a case notice that.
int32_t open_unit(int32_t unit, OpenText file, OpenText status, OpenText access, OpenText form,
                  const int32_t* recl, OpenText blank, OpenText position, OpenText action,
                  OpenText delim, OpenText pad, const int32_t* blocksize, OpenText carriagecontrol,
                  const int32_t* iofocus, OpenText mode, OpenText share, OpenText title, int32_t flags) {
  return record("open_unit " + std::to_string(unit) + " " + open_text(file) + " " + open_text(status) + " " +
                open_text(access) + " " + open_text(form) + " " + open_number(recl) + " " + open_text(blank) +
                " " + open_text(position) + " " + open_text(action) + " " + open_text(delim) + " " +
                open_text(pad) + " " + open_number(blocksize) + " " + open_text(carriagecontrol) + " " +
                open_number(iofocus) + " " + open_text(mode) + " " + open_text(share) + " " + open_text(title) +
                " " + std::to_string(flags));
}
// The short form records no flags and no empty places for other specifiers, so its string shows
// which of the two overloads was chosen.
int32_t open_unit(int32_t unit, const char* file_name, int32_t length) {
  return record("open_unit " + std::to_string(unit) + " " + text_or_null(file_name, length));
}
int32_t close_unit(int32_t unit, OpenText status, int32_t flags) {
  return record("close_unit " + std::to_string(unit) + " " + open_text(status) + " " + std::to_string(flags));
}
int32_t rewind_unit(int32_t unit, int32_t flags) {
  return record("rewind_unit " + std::to_string(unit) + " " + std::to_string(flags));
}
int32_t backspace_unit(int32_t unit, int32_t flags) {
  return record("backspace_unit " + std::to_string(unit) + " " + std::to_string(flags));
}
int32_t endfile_unit(int32_t unit, int32_t flags) {
  return record("endfile_unit " + std::to_string(unit) + " " + std::to_string(flags));
}
// Fills in the answer before returning, so a case can check that the result object handed to the
// plain call is the one the caller gets back.
int32_t inquire_unit(int32_t unit, InquireResult& result, int32_t flags) {
  result.number = unit;
  return record("inquire_unit " + std::to_string(unit) + " " + std::to_string(flags));
}
int32_t inquire_file(const char* name, int32_t length, InquireResult& result, int32_t flags) {
  result.name = std::string(name, static_cast<size_t>(length));
  return record("inquire_file " + text_or_null(name, length) + " " + std::to_string(flags));
}
// Only 6416 has a text of its own; every other code shares one, which is enough to show that a
// status passes its own number here.
std::string_view error_message(int32_t code) { return code == 6416 ? "file not found" : "other"; }
// Ends the test program instead of recording, so a subscript out of range cannot pass unnoticed as
// one more string in the list.
void index_outside_bounds() { std::abort(); }

}  // namespace recio

namespace recio {
namespace {

struct CallCase {
  // Also becomes part of the GoogleTest test name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  // Runs the statements from start to finish. Statement objects have to be local to it, since the
  // list is compared as soon as it returns.
  std::function<void()> statement;
  // The complete list in order: a missing, extra or misplaced call fails the case.
  std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CallCase; without it a failure would show the parameter as raw bytes.
void PrintTo(const CallCase& c, std::ostream* out) { *out << c.name; }

class TypedCalls : public testing::TestWithParam<CallCase> {};

// The list is cleared first because earlier tests leave their calls in it. By the time of the
// comparison the lambda's statement objects are destroyed, which is why the cases can expect
// end_statement without calling end themselves.
TEST_P(TypedCalls, make_one_plain_call_each_in_order) {
  calls.clear();
  GetParam().statement();
  EXPECT_EQ(calls, GetParam().expected);
}

// Numbers the elements in column order, so output by columns reads 1 2 3 4, while output by rows
// would read 1 3 2 4 and fail.
Matrix<float, 2, 2> matrix_1_to_4() {
  Matrix<float, 2, 2> m;
  m(1, 1) = 1;
  m(2, 1) = 2;
  m(1, 2) = 3;
  m(2, 2) = 4;
  return m;
}

INSTANTIATE_TEST_SUITE_P(
    Statements, TypedCalls,
    testing::Values(
        CallCase{"list_directed_write_of_each_kind",
                 [] {
                   // Literal suffixes and braces fix each item's type, and the type alone picks
                   // the call: 1.5f gives put_real, 2.5 gives put_double. The same default_unit
                   // becomes -34000 for a Write and -33000 for a Read.
                   Write(default_unit) << 1.5f << 2.5 << int32_t{3} << int16_t{4} << int8_t{5}
                                       << std::complex<float>(1, 2) << std::complex<double>(3, 4)
                                       << Logical(true) << "ab";
                 },
                 {"begin_write -34000 null null 0", "put_real 1.500000", "put_double 2.500000",
                  "put_integer 3", "put_integer2 4", "put_integer1 5", "put_complex 1.000000 2.000000",
                  "put_double_complex 3.000000 4.000000", "put_logical 1", "put_text 'ab'", "end_statement"}},
        CallCase{"texts_have_their_exact_length",
                 [] {
                   // Six characters with a NUL in third place: a char array ends at its first NUL,
                   // so z is not put.
                   const char buffer[6] = {'x', 'y', '\0', 'z'};
                   // An array without a NUL is put whole, so the search for the end must stop at
                   // the array's size.
                   const char full[2] = {'p', 'q'};
                   const char* none = nullptr;
                   // The std::string keeps its length of 3 including the NUL. A null pointer and a
                   // default string_view are both still passed on as items, recorded as null, and
                   // not skipped.
                   Write(6) << std::string("s\0t", 3) << 'c' << buffer << full << none << std::string_view();
                 },
                 {"begin_write 6 null null 0", std::string("put_text 's") + '\0' + "t'", "put_text 'c'", "put_text 'xy'",
                  "put_text 'pq'", "put_text null", "put_text null", "end_statement"}},
        CallCase{"formatted_write_with_options_and_repeat_values",
                 [] {
                   Write out(20, "(^I3)", {.advance = Advance::no, .error_return = true});
                   // The repeat count has to reach the runtime before the item that uses it, so
                   // set_repeat_values comes ahead of put_integer in the expected list.
                   out.repeat(2) << 1;
                   out.set_repeat_values(std::array<int32_t, 2>{3, 4});
                   out << 2;
                 },
                 {"begin_write 20 '(^I3)' 'NO' 1", "set_repeat_values 2", "put_integer 1",
                  "set_repeat_values 3 4", "put_integer 2", "end_statement"}},
        CallCase{"arrays_go_element_by_element_a_matrix_by_columns",
                 [] {
                   const std::vector<int32_t> v{5, 6};
                   Write(default_unit) << matrix_1_to_4() << v;
                 },
                 {"begin_write -34000 null null 0", "put_real 1.000000", "put_real 2.000000",
                  "put_real 3.000000", "put_real 4.000000", "put_integer 5", "put_integer 6", "end_statement"}},
        CallCase{"unformatted_arrays_go_in_one_call_each",
                 [] {
                   const std::vector<int32_t> v{5, 6};
                   // Four floats make 16 bytes and two int32_t make 8, each array in a single
                   // call. Single items and texts keep the call of their own kind even in an
                   // unformatted statement.
                   Write(20, unformatted) << matrix_1_to_4() << v << int16_t{1} << "ab";
                   Write(21, unformatted, Record{3}, {.error_return = true}) << v;
                   float parts[3];
                   Read(22, unformatted, {.end_return = true}) >> parts;
                   // One element of an array is a single item, so this expects get_real and not
                   // get_bytes 4.
                   Read(23, unformatted, Record{2}) >> parts[0];
                 },
                 {"begin_write_unformatted 20 0", "put_bytes 16", "put_bytes 8", "put_integer2 1", "put_text 'ab'",
                  "end_statement", "begin_write_unformatted_record 21 3 1", "put_bytes 8", "end_statement",
                  "begin_read_unformatted 22 1", "get_bytes 12", "end_statement",
                  "begin_read_unformatted_record 23 2 0", "get_real", "end_statement"}},
        CallCase{"containers_and_spans_of_every_kind_go_in_one_call_each",
                 [] {
                   const std::array<double, 3> a{1, 2, 3};
                   const std::vector<std::complex<float>> c(2);
                   const int16_t table[2][3] = {};
                   const std::vector<Logical> flags(5);
                   const std::vector<float> values(4);
                   // Byte counts are element count times element size: 3 doubles 24, 2 complex
                   // floats 16, 6 int16_t 12, 5 Logical of 4 bytes each 20, and the 3 floats left
                   // in the span 12.
                   Write(20, unformatted) << a << c << table << flags << std::span(values).subspan(1);
                   std::vector<int8_t> bytes(7);
                   std::array<std::complex<double>, 2> pairs{};
                   double grid[2][2];
                   float more[6];
                   // The span covers only the first 4 of 6 floats, so 16 bytes are asked for and
                   // not 24.
                   Read(21, unformatted) >> bytes >> pairs >> grid >> std::span(more).first(4);
                 },
                 {"begin_write_unformatted 20 0", "put_bytes 24", "put_bytes 16", "put_bytes 12", "put_bytes 20",
                  "put_bytes 12", "end_statement", "begin_read_unformatted 21 0", "get_bytes 7", "get_bytes 32",
                  "get_bytes 32", "get_bytes 16", "end_statement"}},
        CallCase{"direct_access_statements_name_their_record",
                 [] {
                   const std::vector<int32_t> v{5, 6};
                   // With a format the array goes element by element again, even though the
                   // statement names a record.
                   Write(20, Record{4}, "(2I3)") << v;
                   int32_t n = 0;
                   // In a Read, error_return alone gives flag 4, whereas in a Write it gives 1.
                   Read(21, Record{1}, "(I3)", {.error_return = true}) >> n;
                 },
                 {"begin_write_record 20 4 '(2I3)' 0", "put_integer 5", "put_integer 6", "end_statement",
                  "begin_read_record 21 1 '(I3)' 4", "get_integer", "end_statement"}},
        CallCase{"read_with_every_flag_and_the_size_target",
                 [] {
                   int32_t size = 0;
                   float x = 0;
                   // The Read flags add up: end_return 1, record_return 2 and error_return 4 make
                   // the 7 at the end of the expected string.
                   Read(5, "(F5.1)",
                        {.advance = Advance::no, .size = &size, .end_return = true, .record_return = true,
                         .error_return = true}) >> x;
                 },
                 {"begin_read 5 '(F5.1)' 'NO' size 7", "get_real", "end_statement"}},
        CallCase{"read_stores_into_the_named_targets",
                 [] {
                   Array<float, 2> a;
                   int32_t n = 0;
                   Read(default_unit) >> a >> n;
                   // The values are those the fakes store. A mismatch adds a string that is not in
                   // the expected list, so the case fails through the ordinary comparison.
                   if (a(1) != 0.5f || a(2) != 0.5f || n != 7) record("wrong targets");
                 },
                 {"begin_read -33000 null null - 0", "get_real", "get_real", "get_integer", "end_statement"}},
        CallCase{"read_of_each_kind",
                 [] {
                   double d;
                   int16_t i16;
                   int8_t i8;
                   std::complex<float> c8;
                   std::complex<double> c16;
                   Logical truth;
                   char text[3];
                   std::array<char, 4> word;
                   // When reading, a char array offers its whole size, 3 and 4 here, as there is
                   // no text in it yet whose end could be looked for.
                   Read(default_unit) >> d >> i16 >> i8 >> c8 >> c16 >> truth >> text >> word;
                 },
                 {"begin_read -33000 null null - 0", "get_double", "get_integer2", "get_integer1", "get_complex",
                  "get_double_complex", "get_logical", "get_text 3", "get_text 4", "end_statement"}},
        CallCase{"internal_files_by_records",
                 [] {
                   char buffer[10];
                   std::memcpy(buffer, "0123456789", 10);
                   // A record length of 5 divides the 10 characters into 2 records; without a
                   // length, as in the next statement, the buffer is one record of 10.
                   Write(internal_file(buffer, 5), "(A)", {.error_return = true}) << "x";
                   Write(internal_file(buffer)) << 1;
                   // Seven characters hold two whole records of 3, so g is left out and the fake
                   // sees abcdef. The flags are 1 for end_return plus 4 for error_return, giving
                   // 5.
                   Read(internal_text("abcdefg", 3), {.end_return = true, .error_return = true}).end();
                   Read(internal_file(buffer), "(I5)").end();
                 },
                 {"begin_write_internal 5 2 '(A)' 1", "put_text 'x'", "end_statement",
                  "begin_write_internal 10 1 null 0", "put_integer 1", "end_statement",
                  "begin_read_internal 'abcdef' 3 2 null 5", "end_statement",
                  "begin_read_internal '0123456789' 10 1 '(I5)' 0", "end_statement"}},
        CallCase{"file_control_of_a_unit",
                 [] {
                   recio::close(20, {.status = "DELETE", .error_return = true});
                   recio::close(21);
                   rewind(22, {.error_return = true});
                   backspace(23);
                   endfile(24, {.error_return = true});
                   // Checks the answers as well as the call; the added string would make the list
                   // too long and so fail the case.
                   if (inquire(25).answers.number != 25) record("wrong answers");
                   if (inquire("a.dat", {.error_return = true}).answers.name != "a.dat") record("wrong answers");
                 },
                 {"close_unit 20 'DELETE' 1", "close_unit 21 null 0", "rewind_unit 22 1", "backspace_unit 23 0",
                  "endfile_unit 24 1", "inquire_unit 25 0", "inquire_file 'a.dat' 1"}},
        CallCase{"end_is_made_once",
                 [] {
                   // The end is reached three times, twice by hand and once when w is destroyed,
                   // yet only one end_statement may be recorded.
                   Write w(default_unit, {.advance = Advance::yes});
                   w.end();
                   w.end();
                 },
                 {"begin_write -34000 null 'YES' 0", "end_statement"}},
        CallCase{"open_passes_each_specifier_in_its_place",
                 [] {
                   // Every specifier gets a value different from the others, so any two exchanged
                   // on the way would change the recorded string.
                   open(20, {.file = "f", .status = "s", .access = "a", .form = "fo", .recl = 1, .blank = "b",
                             .position = "p", .action = "ac", .delim = "d", .pad = "pa", .blocksize = 2,
                             .carriagecontrol = "c", .iofocus = 3, .mode = "m", .share = "sh", .title = "t",
                             .error_return = true});
                   // An empty file name is still a given one and must arrive as an empty text,
                   // while specifiers left out arrive as null.
                   open(21, {.file = "", .status = "OLD"});
                   open(22, "sila.dat");
                 },
                 {"open_unit 20 'f' 's' 'a' 'fo' 1 'b' 'p' 'ac' 'd' 'pa' 2 'c' 3 'm' 'sh' 't' 1",
                  "open_unit 21 '' 'OLD' null null null null null null null null null null null null null null 0",
                  "open_unit 22 'sila.dat'"}}),
    [](const testing::TestParamInfo<CallCase>& info) { return std::string(info.param.name); });

// The first code a call gives back is the statement's status; later calls do not change it.
TEST(TypedStatus, is_the_first_code_of_the_statement) {
  calls.clear();
  // Set before the constructor because begin_write is called there and takes this code.
  next_result = 6314;
  Write w(99999, {.error_return = true});
  // Offers a second, different code to whatever call comes next; the final status must still be
  // 6314.
  next_result = 6200;
  w << 1;
  EXPECT_EQ(w.end(), Status{6314});
  EXPECT_EQ(w.status().message(), "other");

  // begin_read takes the -1, so the later end_statement returns 0 and must not turn the end of
  // file back into success.
  next_result = -1;
  EXPECT_EQ((Read(10, {.end_return = true})).end(), Status::end_of_file);
  next_result = 6416;
  EXPECT_EQ(open(10, {.file = "x", .error_return = true}).message(), "file not found");
  // Passes only because the 6416 was used up by the open before it.
  EXPECT_EQ(open(10, "x"), Status::ok);
  next_result = 6416;
  // An inquiry returns its status beside the answers, so the code is checked on a member and not
  // on the returned object itself.
  EXPECT_EQ(inquire(10, {.error_return = true}).status, Status{6416});
}

}  // namespace
}  // namespace recio
