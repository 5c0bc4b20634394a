/*
 * Starts ROSTER by handing argv[0] and roster_main to the shared program_main.
 */
#include "common/run.h"
#include "programs/ROSTER/roster.h"

int main(int, char** argv) {
  return fd::program_main(argv[0], fd::roster_main);
}
