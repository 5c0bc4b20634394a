#pragma once
// What the pop-up tools show in the message box.
#include <string>
#include <vector>

namespace fd::poptools {

inline std::vector<std::string> messages() {
  return {};
}

}  // namespace fd::poptools
