/*
 * Keeps the names of would-be children in call order instead of starting them, and limits which
 * names count as available only once a list has been set.
 */
#include "platform/programs.h"

#include <algorithm>
#include <cstdio>

namespace fd {

void RecordingPrograms::run_child(const std::string& name) {
  started_.push_back(name);
  if (echo_) std::fprintf(stderr, "child %s\n", name.c_str());
}

void RecordingPrograms::run_shell() {
  started_.push_back("SHELL");
  if (echo_) std::fputs("child SHELL\n", stderr);
}

bool RecordingPrograms::available(const std::string& name) {
  return !restrict_ || std::find(available_.begin(), available_.end(), name) != available_.end();
}

}  // namespace fd
