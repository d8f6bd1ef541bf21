// The process entry of every program: recio starts up with its I/O library, then calls the
// program's main routine.

#include "recio/io/io_statement.h"
#include "recio/io/unit_table.h"
#include "recio/recio.h"
#include "recio/rt/startup.h"

int main(int argc, char** argv) {
  recio::run_program(argc, argv, program_main, {recio::set_up_units, recio::end_of_run});
}
