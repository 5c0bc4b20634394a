#pragma once
#include "common/context.h"

namespace fd {

// Route report and cash receipts: each line of a driver's sheet, or a payment by mail,
// is priced, taxed and posted at once.
void paypost_main(Context& ctx);

}  // namespace fd
