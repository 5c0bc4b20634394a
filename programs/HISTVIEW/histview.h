#pragma once
#include "common/context.h"

namespace fd {

// A customer's sales summary: the address block, a bar chart of the dollar sales per
// calendar month (all years together) and the gallons and monthly averages.
void histview_main(Context& ctx);

}  // namespace fd
