/*
 * Passes argv[0] and the year-end entry function to the shared program runner.
 */
#include "common/run.h"
#include "programs/YEAREND/yearend.h"

int main(int, char** argv) {
  return fd::program_main(argv[0], fd::yearend_main);
}
