#pragma once
#include "common/context.h"

namespace fd {

// Aged receivables: every customer's open items in four age columns, on the screen or
// the printer; writes each listed customer's balance and age class to the annex.
void overdue_main(Context& ctx);

}  // namespace fd
