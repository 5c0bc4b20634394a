#pragma once
// What the pop-up tools show in the message box and in their own windows.
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace fd::poptools {

// Shown in the notepad's window, on its first text row (39 columns).
inline constexpr const char* system_file_refused = "*** A SYSTEM FILE - TYPE ANOTHER NAME";
// A folder or a device: the notepad reads and writes plain files only.
inline constexpr const char* not_a_file_refused = "*** NOT A FILE - TYPE ANOTHER NAME";
// The adding machine's display, columns 63-77 of row 10: a result it cannot hold.
inline const std::string overflow_display = std::string("     OVERFLOW│E"_cp437);

inline std::vector<std::string> messages() {
  return {system_file_refused, not_a_file_refused};
}

}  // namespace fd::poptools
