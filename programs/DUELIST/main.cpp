/*
 * Starts the program by passing duelist_main and argv[0] to program_main.
 */
#include "common/run.h"
#include "programs/DUELIST/duelist.h"

int main(int, char** argv) {
  return fd::program_main(argv[0], fd::duelist_main);
}
