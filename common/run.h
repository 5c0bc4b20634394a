#pragma once
// Runs a program's entry function on a host and carries out how it ended.
// Exit status: 0 after chaining, 1 after a fatal error or lost printing (a printer fault no
// key answered, or a job the printer did not take at the end), 3 when a key script ran out.
#include <cstdio>
#include <exception>

#include "common/context.h"
#include "platform/host.h"

namespace fd {

using ProgramEntry = void (*)(Context&);

// `pop_ups`: the run's pop-ups in place of the program's own (tests).
int run_program(Host& host, ProgramEntry entry, const PopUps& pop_ups = {});

// For main(): builds the host from the environment and runs the program. Inline so
// that only executables, which link the terminal host, refer to make_host.
inline int program_main(const char* argv0, ProgramEntry entry) {
  try {
    auto host = make_host(argv0);
    if (!host) return 2;
    return run_program(*host, entry);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
}

}  // namespace fd
