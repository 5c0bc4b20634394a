#pragma once
#include "common/context.h"

namespace fd {

// Degree days: pick a date, see its month and season, enter the day's temperatures.
void heatlog_main(Context& ctx);

}  // namespace fd
