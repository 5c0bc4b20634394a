#pragma once
// The menus that start the programs: a numbered list, a number (or name) to type, and
// the chosen program started in the menu's place.
#include <string>
#include <vector>

#include "common/context.h"

namespace fd {

struct MenuEntry {
  std::string program;
  std::string description;
};

struct Menu {
  std::string own_name;
  std::string title;
  std::vector<MenuEntry> entries;
  // What 0 (or Esc, or END) does: chain to this program, or end the run when empty.
  std::string leave_to;
  std::string leave_text;
};

// Shows the menu and starts the chosen program; returns only when the user leaves and
// `leave_to` is empty.
void run_menu(Context& ctx, const Menu& menu);

}  // namespace fd
