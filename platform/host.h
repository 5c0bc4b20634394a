#pragma once
// The process a program runs in: the real terminal, or a headless run driven by
// FUELDESK_KEYS. It builds the platform and carries out how the program ends.
#include <memory>
#include <string>

#include "platform/platform.h"

namespace fd {

class Host {
 public:
  virtual ~Host() = default;
  virtual Platform& platform() = 0;
  virtual bool headless() const = 0;
  // Ends this program and starts `name` in its place (exec, looked up beside this
  // executable, then on PATH). Returns only when the program could not be started.
  // A headless run writes "chain NAME" to standard error and returns true instead.
  virtual bool chain(const std::string& name) = 0;
  // Ends the run: ends the printing, syncs the files, writes FUELDESK_SCREEN, gives the
  // terminal back. False when the printing or the files could not be ended (said on
  // standard error).
  virtual bool finish() = 0;
  // Says something about how the run ended on standard error, where it outlasts the screen.
  virtual void report(const std::string& what) = 0;
};

// Chooses the host from the environment: FUELDESK_KEYS set means headless. Returns
// nullptr, after a message on standard error, when the run cannot start (unreadable or
// bad key script, bad FUELDESK_CLOCK, no usable terminal); main then exits with 2.
std::unique_ptr<Host> make_host(const char* argv0);

// The directory holding the running executable (where chained programs are looked up).
std::string executable_dir(const char* argv0);

// Writes the 25 rows as UTF-8 lines of 80 columns (FUELDESK_SCREEN).
std::string screen_dump(const Screen& screen);

}  // namespace fd
