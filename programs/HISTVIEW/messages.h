#pragma once
// What HISTVIEW shows in its message box: only the missing customer file (the lookup's
// own texts are the lookup's).
#include <string>
#include <vector>

namespace fd::histview {

inline std::vector<std::string> messages() {
  return {};
}

}  // namespace fd::histview
