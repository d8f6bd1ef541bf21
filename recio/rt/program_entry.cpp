// The process entry of every program: recio starts up, then calls the program's main routine.

#include "recio/recio.h"
#include "recio/rt/startup.h"

int main(int argc, char** argv) { recio::run_program(argc, argv, program_main); }
