#pragma once
// What PAYLOG shows in its message box.
#include <string>
#include <vector>

namespace fd::paylog {

inline std::string sort_file_missing(const std::string& name) {
  return name + " NOT FOUND, TRY AGAIN ";
}

// A typed name longer than the box is cut by the box.
inline std::vector<std::string> messages() {
  return {sort_file_missing("ABCDEFGH"), sort_file_missing("B:ABCDEFGH")};
}

}  // namespace fd::paylog
