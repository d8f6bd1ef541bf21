// A small program that moves a table of stations through every kind of file unit. It reads a
// mode from the console:
//   1 writes the table to a direct-access text file record by record out of order and reads
//     it back in another order; saves its numbers and readings to a sequential unformatted
//     file, in one statement and in one statement per station, and reads them back; and keeps
//     two stations in a direct unformatted file, read back by record number;
//   2 reads the records of table.dat whose numbers follow on the console (up to a 0), without
//     end or error return;
//   3 reads array.dat back as mode 1 saved it, without end or error return.

#include <cstdint>

#include "recio/recio.h"

namespace {

using namespace recio;

constexpr int32_t table_unit = 10;
constexpr int32_t array_unit = 11;
constexpr int32_t points_unit = 12;
constexpr int32_t table_record_length = 20;
constexpr int32_t points_record_length = 8;
constexpr int stations = 4;

// The stations and the table record of each: the table's record 4 is never written.
constexpr int32_t numbers[stations] = {10, 20, 30, 50};
constexpr float readings[stations] = {0.5f, -3.25f, 12.75f, 1000.0f};
constexpr const char* names[stations] = {"ANT", "BEE", "CAT", "EEL"};
constexpr int32_t table_records[stations] = {1, 2, 3, 5};

constexpr const char* table_format = "(I4,F8.2,1X,A3)";

OpenText text(const char* s, int32_t length) { return OpenText{s, length}; }

void open_direct(int32_t unit, OpenText file, OpenText form, int32_t record_length) {
  const OpenText none;
  open_unit(unit, file, none, text("DIRECT", 6), form, &record_length, none, none, none, none,
            none, nullptr, none, nullptr, none, none, none, 0);
}

void open_table() {
  open_direct(table_unit, text("table.dat", 9), text("FORMATTED", 9), table_record_length);
}

void open_array() {
  const OpenText none;
  open_unit(array_unit, text("array.dat", 9), none, none, text("UNFORMATTED", 11), nullptr, none,
            none, none, none, none, nullptr, none, nullptr, none, none, none, 0);
}

// Records 3, 1, 2 and 5, in that order.
void write_table() {
  for (int i : {2, 0, 1, 3}) {
    begin_write_record(table_unit, table_records[i], table_format, -1, 0);
    put_integer(numbers[i]);
    put_real(readings[i]);
    put_text(names[i], 3);
    end_statement();
  }
}

// Reads table record n and shows it; with returns, a record that cannot be read shows the
// number its statement returned.
void show_table_record(int32_t record, int32_t flags) {
  int32_t number = 0;
  float reading = 0.0f;
  char name[3] = {' ', ' ', ' '};
  int32_t status = begin_read_record(table_unit, record, table_format, -1, flags);
  if (status == 0) status = get_integer(&number);
  if (status == 0) status = get_real(&reading);
  if (status == 0) status = get_text(name, 3);
  const int32_t end = end_statement();
  if (status == 0) status = end;
  if (status == 0) {
    begin_write(default_output_unit, "(' record',I2,':',I4,F8.2,1X,A3)", -1, nullptr, 0, 0);
    put_integer(record);
    put_integer(number);
    put_real(reading);
    put_text(name, 3);
  } else {
    begin_write(default_output_unit, "(' record',I2,': returned',I5)", -1, nullptr, 0, 0);
    put_integer(record);
    put_integer(status);
  }
  end_statement();
}

void table_round_trip() {
  open_table();
  write_table();
  constexpr int32_t read_order[] = {5, 2, 4, 1, 3, 6};
  for (int32_t record : read_order) {
    show_table_record(record, read_end_return | read_error_return);
  }
  close_unit(table_unit, OpenText{}, 0);
}

// One statement: the count and both arrays whole; then one statement per station.
void save_array() {
  open_array();
  begin_write_unformatted(array_unit, 0);
  put_integer(stations);
  put_bytes(numbers, sizeof numbers);
  put_bytes(readings, sizeof readings);
  end_statement();
  for (int i = 0; i < stations; ++i) {
    begin_write_unformatted(array_unit, 0);
    put_integer(numbers[i]);
    put_real(readings[i]);
    end_statement();
  }
  close_unit(array_unit, OpenText{}, 0);
}

// Reads array.dat as save_array wrote it and shows it; with end return, the statement after
// the last record shows what it returned.
void load_array(int32_t flags) {
  open_array();
  int32_t count = 0;
  int32_t numbers_back[stations] = {};
  float readings_back[stations] = {};
  begin_read_unformatted(array_unit, 0);
  get_integer(&count);
  if (count < 0) count = 0;
  if (count > stations) count = stations;
  get_bytes(numbers_back, count * int64_t{sizeof(int32_t)});
  get_bytes(readings_back, count * int64_t{sizeof(float)});
  end_statement();
  begin_write(default_output_unit, "(' saved',I2,' stations:',4I4)", -1, nullptr, 0, 0);
  put_integer(count);
  for (int i = 0; i < count; ++i) put_integer(numbers_back[i]);
  end_statement();
  begin_write(default_output_unit, "(' readings:',4F8.2)", -1, nullptr, 0, 0);
  for (int i = 0; i < count; ++i) put_real(readings_back[i]);
  end_statement();
  for (int i = 0; i < count; ++i) {
    int32_t number = 0;
    float reading = 0.0f;
    begin_read_unformatted(array_unit, 0);
    get_integer(&number);
    get_real(&reading);
    end_statement();
    begin_write(default_output_unit, "(' station',I3,':',F8.2)", -1, nullptr, 0, 0);
    put_integer(number);
    put_real(reading);
    end_statement();
  }
  if (flags != 0) {
    int32_t status = begin_read_unformatted(array_unit, flags);
    const int32_t end = end_statement();
    if (status == 0) status = end;
    begin_write(default_output_unit, "(' after the last record:',I3)", -1, nullptr, 0, 0);
    put_integer(status);
    end_statement();
  }
  close_unit(array_unit, OpenText{}, 0);
}

// The last station in record 2, then the first in record 1 (its record padded), read back
// in the order written.
void points_round_trip() {
  open_direct(points_unit, text("points.dat", 10), text("UNFORMATTED", 11), points_record_length);
  begin_write_unformatted_record(points_unit, 2, 0);
  put_integer(numbers[3]);
  put_real(readings[3]);
  end_statement();
  begin_write_unformatted_record(points_unit, 1, 0);
  put_integer(numbers[0]);
  end_statement();
  for (int32_t record : {2, 1}) {
    int32_t number = 0;
    float reading = -1.0f;
    begin_read_unformatted_record(points_unit, record, 0);
    get_integer(&number);
    get_real(&reading);
    end_statement();
    begin_write(default_output_unit, "(' point record',I2,':',I4,F8.2)", -1, nullptr, 0, 0);
    put_integer(record);
    put_integer(number);
    put_real(reading);
    end_statement();
  }
  close_unit(points_unit, OpenText{}, 0);
}

// Record numbers from the console, one per line, up to a 0 or the end of the input.
void read_named_records() {
  open_table();
  for (;;) {
    int32_t record = 0;
    int32_t status =
        begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, read_end_return);
    if (status == 0) status = get_integer(&record);
    const int32_t end = end_statement();
    if (status == 0) status = end;
    if (status != 0 || record == 0) break;
    show_table_record(record, 0);
  }
}

}  // namespace

int program_main() {
  int32_t mode = 0;
  begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, 0);
  get_integer(&mode);
  end_statement();
  if (mode == 1) {
    table_round_trip();
    save_array();
    load_array(read_end_return);
    points_round_trip();
  }
  if (mode == 2) read_named_records();
  if (mode == 3) load_array(0);
  return 0;
}
