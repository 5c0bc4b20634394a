/*
 * Starts the statement run through program_main, passing the program's own path.
 */
#include "common/run.h"
#include "programs/MONBILL/monbill.h"

int main(int, char** argv) {
  return fd::program_main(argv[0], fd::monbill_main);
}
