#pragma once
// How every program starts and ends: the control settings, the frame, and the chain
// back to the menu.
#include <string>

#include "common/context.h"

namespace fd {

inline constexpr const char* menu_program = "HUBMENU";
// How long a batch program's last message stays before it chains on (a key ends it).
inline constexpr int last_message_hold_ms = 2500;

// Sets own_program, reads the control record and draws the frame.
void start_program(Context& ctx, const std::string& own_name);
// The settings of the control record (defaults when there is none).
Settings control_settings(FileSystem& files);
// Puts them in force: colours set, screen cleared.
void read_control(Context& ctx);
void draw_frame(Context& ctx);
// Closes every file and ends the program in favour of HUBMENU (or `program`).
[[noreturn]] void exit_to_menu(Context& ctx);
[[noreturn]] void chain_to(Context& ctx, const std::string& program);

}  // namespace fd
