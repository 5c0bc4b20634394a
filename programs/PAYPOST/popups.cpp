// The order and tools pop-ups are not part of this build yet: both keys leave the field
// as it was. Once schedule/ and poptools/ define delivery_order() and pop_up_tools(),
// call them here.
#include "programs/PAYPOST/popups.h"

namespace fd::paypost {

void open_orders(Context&) {}
void open_tools(Context&) {}

}  // namespace fd::paypost
