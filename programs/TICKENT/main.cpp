/*
 * Passes tickent_main to program_main and returns its result as exit status.
 */
#include "common/run.h"
#include "programs/TICKENT/tickent.h"

int main(int, char** argv) {
  return fd::program_main(argv[0], fd::tickent_main);
}
