#pragma once
// The layouts of the ledger files for the inspection tools: open items and their
// header, the customer link records, the three link files, products, vendors (the
// fields this system uses), payables and the delivery schedule.
#include <vector>

#include "records/layouts.h"

namespace fd {

std::vector<FileLayout> ledger_layouts();

}  // namespace fd
