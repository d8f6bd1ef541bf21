// recio-columns: a program of the old kind that reads a fixed-column data file. stations.dat
// holds the number of stations in its first record (I3), then one record per station: its
// number, a reading, its name and whether it is in service, in columns 1-5, 6-15, 18-25 and
// 26-27. The program prints one line per station and the sum of the readings, and shows the
// first reading written into a text and read back from it.

#include <cstdint>

#include "recio/recio.h"

namespace {

constexpr int32_t data_unit = 10;
constexpr int max_stations = 20;

struct Station {
    int32_t number = 0;
    float reading = 0.0f;
    char name[8] = {};
    int32_t in_service = 0;
};

void read_station(Station& s) {
    recio::begin_read(data_unit, "(I5,F10.3,2X,A8,L2)", -1, nullptr, 0, nullptr, 0);
    recio::get_integer(&s.number);
    recio::get_real(&s.reading);
    recio::get_text(s.name, 8);
    recio::get_logical(&s.in_service);
    recio::end_statement();
}

void print_station(const Station& s) {
    recio::begin_write(recio::default_output_unit, "(1X,I5,1X,A8,F10.2,L3)", -1, nullptr, 0, 0);
    recio::put_integer(s.number);
    recio::put_text(s.name, 8);
    recio::put_real(s.reading);
    recio::put_logical(s.in_service);
    recio::end_statement();
}

// The reading as a text of 12 characters and back.
void show_round_trip(float reading) {
    char text[12];
    recio::begin_write_internal(text, 12, 1, "(F12.4)", -1, 0);
    recio::put_real(reading);
    recio::end_statement();
    float back = 0.0f;
    recio::begin_read_internal(text, 12, 1, "(F12.4)", -1, 0);
    recio::get_real(&back);
    recio::end_statement();
    recio::begin_write(recio::default_output_unit, "(1X,A12,F8.3)", -1, nullptr, 0, 0);
    recio::put_text(text, 12);
    recio::put_real(back);
    recio::end_statement();
}

}  // namespace

int program_main() {
    recio::open_unit(data_unit, "stations.dat", 12);
    int32_t count = 0;
    recio::begin_read(data_unit, "(I3)", -1, nullptr, 0, nullptr, 0);
    recio::get_integer(&count);
    recio::end_statement();
    if (count > max_stations) count = max_stations;
    Station stations[max_stations];
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        read_station(stations[i]);
        print_station(stations[i]);
        sum += stations[i].reading;
    }
    recio::begin_write(recio::default_output_unit, "(' sum',F10.3)", -1, nullptr, 0, 0);
    recio::put_real(static_cast<float>(sum));
    recio::end_statement();
    if (count > 0) show_round_trip(stations[0].reading);
    return 0;
}
