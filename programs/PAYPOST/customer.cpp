// The customer a route line names: the answer at the customer prompt read as an address
// ("*" and its start), an ID, a customer number or the start of a name.
#include <cmath>

#include "common/screen_helpers.h"
#include "common/screen_save.h"
#include "lookup/namrtn.h"
#include "programs/PAYPOST/messages.h"
#include "programs/PAYPOST/route_entry.h"
#include "records/number.h"

namespace fd::paypost {

// The customer record the answer names, or 0 (the field is asked again). A number with
// no record behind it is refused: posting to it would make up a customer.
int RouteEntry::find_customer(const std::string& field, const std::string& text) {
  LookupVars v;
  v.customer_handle = &customers;
  v.hot_keys = keys;
  double record = 0;
  if (text.size() > 0 && text[0] == '*') {
    ScreenSave save(ctx);
    record = find_by_prefix(ctx, v, cusaddr_file_name, text.substr(1));
  } else {
    if (const int found = find_by_id(ctx, field); found > 0) {
      record = found;
    } else if (text_to_number(text) < 1) {
      ScreenSave save(ctx);
      record = find_by_prefix(ctx, v, cusname_file_name, text);
    } else {
      record = std::nearbyint(text_to_number(text) + 1);
    }
  }
  if (record == 0) return 0;
  if (record < 2 || record >= customers.next_customer_record()) {
    prompter.refuse(no_customer(text));
    return 0;
  }
  return static_cast<int>(record);
}

void RouteEntry::start_customer(Line& l, int record) {
  l.customer = record;
  ctx.current_record = record;
  customers.read_customer(record);
  ctx.at(row, 11, blank_nuls(customer::client_name.get(customers.record())));
}

}  // namespace fd::paypost
