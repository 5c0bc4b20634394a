/*
 * Runs overdue_main through program_main, whose result becomes the exit status.
 */
#include "common/run.h"
#include "programs/OVERDUE/overdue.h"

int main(int, char** argv) {
  return fd::program_main(argv[0], fd::overdue_main);
}
