// qzdump [--csv] FILE: the records of a data file, field by field.
#include <iostream>
#include <string>
#include <vector>

#include "tools/qzdump/dump.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return fd::qzdump::run(args, std::cout, std::cerr);
}
