/*
 * Binds the output channels to the platform; close_all flushes the printer, runs the program's
 * hook, then syncs files.
 */
#include "common/context.h"

namespace fd {

Context::Context(Platform& platform)
    : p(platform), screen_out(platform.screen), printer_out(platform.printer) {}

void Context::close_all() {
  printer_out.flush();
  if (on_close_all) on_close_all();
  p.files.sync_all();
}

}  // namespace fd
