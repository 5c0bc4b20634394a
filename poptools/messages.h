#pragma once
// What the pop-up tools show in the message box.
#include <string>
#include <vector>

namespace fd::poptools {

// Shown in the notepad's window, on its first text row (39 columns).
inline constexpr const char* system_file_refused = "*** A SYSTEM FILE - TYPE ANOTHER NAME";

inline std::vector<std::string> messages() {
  return {system_file_refused};
}

}  // namespace fd::poptools
