// The customer a route line names: the answer at the customer prompt read as an address
// ("*" and its start), an ID, a customer number or the start of a name.
#include "common/screen_helpers.h"
#include "lookup/namrtn.h"
#include "programs/PAYPOST/messages.h"
#include "programs/PAYPOST/route_entry.h"

namespace fd::paypost {

// The customer record the answer names, or 0 (the field is asked again). The ID is
// looked up as the whole field. A number with no record behind it is refused: posting
// to it would make up a customer.
int RouteEntry::find_customer(const std::string& field, const std::string& text) {
  LookupVars v;
  v.customer_handle = &customers;
  v.hot_keys = keys;
  const int record = read_customer_answer(ctx, v, text, field).record;
  if (record == 0) return 0;
  if (record < 2 || record >= customers.next_customer_record()) {
    prompter.refuse(no_customer(text));
    return 0;
  }
  return record;
}

void RouteEntry::start_customer(Line& l, int record) {
  l.customer = record;
  ctx.current_record = record;
  customers.read_customer(record);
  ctx.at(row, 11, blank_nuls(customer::client_name.get(customers.record())));
}

}  // namespace fd::paypost
