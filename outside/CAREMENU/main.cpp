/*
 * Runs caremenu_main under program_main and returns its result as exit status.
 */
#include "common/run.h"
#include "outside/CAREMENU/caremenu.h"

int main(int, char** argv) {
  return fd::program_main(argv[0], fd::caremenu_main);
}
