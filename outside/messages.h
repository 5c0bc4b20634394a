#pragma once
// What the menus show in their message box.
#include <string>
#include <vector>

namespace fd::menu_text {

inline constexpr const char* prompt = "TYPE THE NUMBER OF A PROGRAM AND PRESS ENTER (0 OR ESC TO LEAVE)";
inline constexpr const char* no_such_program = "*** THERE IS NO SUCH PROGRAM - TYPE A NUMBER FROM THE LIST";

inline std::string not_installed(const std::string& program) {
  return "*** " + program + " IS NOT INSTALLED YET - PLEASE CHOOSE ANOTHER PROGRAM";
}

inline std::vector<std::string> messages() {
  return {prompt, no_such_program, not_installed("ABCDEFGH")};  // names have up to eight letters
}

}  // namespace fd::menu_text
