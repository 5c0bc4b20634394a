#pragma once
#include "common/context.h"

namespace fd {

// The delivery forecast: the customers due for fuel by a date (with the schedule's
// orders, the day's delivery list) and the K factors their deliveries imply. Reads the
// files; writes FILL orders to the schedule only when asked.
void duelist_main(Context& ctx);

}  // namespace fd
