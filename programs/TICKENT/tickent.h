#pragma once
#include "common/context.h"

namespace fd {

// Ticket and receivables entry: delivery tickets, service and contract charges,
// payments and truck loads keyed one screen line at a time, each posted when accepted.
void tickent_main(Context& ctx);

}  // namespace fd
