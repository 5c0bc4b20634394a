#pragma once
#include "common/context.h"

namespace fd {

// The month's receipts: every payment dated in the report date's month, by day and
// customer, on the screen or the printer, optionally for a sort file's customers only
// or with subtotals per day and customer.
void paylog_main(Context& ctx);

}  // namespace fd
