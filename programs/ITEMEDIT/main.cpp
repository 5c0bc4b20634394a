/*
 * Starts the item editor and returns program_main's result as exit status.
 */
#include "common/run.h"
#include "programs/ITEMEDIT/itemedit.h"

int main(int, char** argv) {
  return fd::program_main(argv[0], fd::itemedit_main);
}
