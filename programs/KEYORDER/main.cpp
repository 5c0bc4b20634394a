/*
 * Starts the customer sort through program_main, passing the program's own path.
 */
#include "common/run.h"
#include "programs/KEYORDER/keyorder.h"

int main(int, char** argv) {
  return fd::program_main(argv[0], fd::keyorder_main);
}
