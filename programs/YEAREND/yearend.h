#pragma once
#include "common/context.h"

namespace fd {

// The year-end close: settled history out of the item file, older open amounts folded
// into an opening balance, the files compacted; with a report, a dry run and a backup.
void yearend_main(Context& ctx);

}  // namespace fd
