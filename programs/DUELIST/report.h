#pragma once
// The lines of DUELIST's two reports: a heading repeated on every page and the body.
#include <string>
#include <vector>

#include "programs/DUELIST/due_list.h"

namespace fd::duelist {

struct Report {
  std::vector<std::string> heading;
  std::vector<std::string> body;
};

// `stamp`: the date and time the report was made, as the heading shows it.
Report due_list_report(const DueList& list, const forecast::DegreeDays& days, forecast::Day due_by,
                       const std::string& stamp);
Report k_check_report(const std::vector<KCheckLine>& lines, const std::string& stamp);

}  // namespace fd::duelist
