/*
 * Runs the sales summary as a program, passing on only argv[0].
 */
#include "common/run.h"
#include "programs/HISTVIEW/histview.h"

int main(int, char** argv) {
  return fd::program_main(argv[0], fd::histview_main);
}
