/*
 * Passes the program's path and its dialogue to the shared start-up.
 */
#include "common/run.h"
#include "programs/HEATLOG/heatlog.h"

int main(int, char** argv) {
  return fd::program_main(argv[0], fd::heatlog_main);
}
