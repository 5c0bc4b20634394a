/*
 * Passes streetix_main to program_main and returns its result as exit status.
 */
#include "common/run.h"
#include "programs/STREETIX/streetix.h"

int main(int, char** argv) {
  return fd::program_main(argv[0], fd::streetix_main);
}
