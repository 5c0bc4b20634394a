#pragma once
// What NAMEIDX shows when it is done (row 20, inside the frame).
#include <string>
#include <vector>

#include "records/links.h"

namespace fd::nameidx {

inline std::string rebuilt_message(int filed) {
  return "*** NAME LINK REBUILT: " + std::to_string(filed) + " CUSTOMERS FILED IN " + cusname_file_name;
}

inline std::vector<std::string> messages() {
  return {rebuilt_message(32767)};
}

}  // namespace fd::nameidx
