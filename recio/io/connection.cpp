#include "recio/io/connection.h"
#include "recio/rt/run_time_error.h"
namespace recio {
Unit& connect_implicitly(int32_t, bool) { raise_run_time_error(6416, ErrorLabel::open, "?"); }
}
