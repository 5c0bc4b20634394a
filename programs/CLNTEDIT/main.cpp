/*
 * Hands clntedit_main to the shared runner and returns its result.
 */
#include "common/run.h"
#include "programs/CLNTEDIT/clntedit.h"

int main(int, char** argv) {
  return fd::program_main(argv[0], fd::clntedit_main);
}
