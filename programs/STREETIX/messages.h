#pragma once
// What STREETIX shows when it is done (row 20, inside the frame).
#include <string>
#include <vector>

#include "records/links.h"

namespace fd::streetix {

inline std::string rebuilt_message(int filed) {
  return "*** ADDRESS LINK REBUILT: " + std::to_string(filed) + " CUSTOMERS FILED IN " + cusaddr_file_name;
}

inline std::vector<std::string> messages() {
  return {rebuilt_message(32767)};
}

}  // namespace fd::streetix
