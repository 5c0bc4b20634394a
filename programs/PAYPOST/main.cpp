/*
 * Hands paypost_main to program_main with argv[0] and returns its result as the exit code.
 */
#include "common/run.h"
#include "programs/PAYPOST/paypost.h"

int main(int, char** argv) {
  return fd::program_main(argv[0], fd::paypost_main);
}
