#pragma once
// A virtual machine with a program context on it, for testing common routines directly.
#include <string_view>

#include "common/context.h"
#include "platform/failure.h"
#include "testing/virtual_platform.h"

namespace fd::testing {

struct Machine {
  explicit Machine(std::string_view keys = "", DateTime clock = {1991, 1, 15, 10, 30, 0})
      : vp(dir.path(), keys, clock), ctx(vp.platform) {}
  // Replaces the key script.
  void keys(std::string_view script) { vp.keyboard.replace(script); }
  std::string row(int r) const { return vp.screen.row_text(r); }
  std::string path(std::string_view name) const { return dir.path() + "/" + std::string(name); }

  TempDir dir;
  VirtualPlatform vp;
  Context ctx;
};

}  // namespace fd::testing
