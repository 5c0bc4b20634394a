#pragma once
// The machine every program is written against: one interface per device.
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/programs.h"
#include "platform/screen.h"

namespace fd {

struct Platform {
  Screen& screen;
  Keyboard& keyboard;
  Printer& printer;
  FileSystem& files;
  Clock& clock;
  Programs& programs;
};

}  // namespace fd
