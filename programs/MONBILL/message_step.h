#pragma once
// The statement messages step: the sales message and the four dunning messages may be
// changed before the run; the message file is written back either way.
#include "common/context.h"
#include "records/sort_files.h"

namespace fd::monbill {

void message_step(Context& ctx, MessageLines& lines);

}  // namespace fd::monbill
