#pragma once
// Saving the customer on the form: its records, then the links that file it by name,
// ID and address.
#include <string>

#include "common/context.h"
#include "programs/CLNTEDIT/form.h"
#include "records/customer.h"

namespace fd::clntedit {

// The keys the links hold for one customer record.
struct LinkedKeys {
  std::string name, id, address;
};

// The header names the next free record.
void write_header(CustomerFiles& files, int next_free);

// The customer on the form saved, its records (in the customer buffers) first, then its
// links: until the record is saved the link files hold what the master holds. An
// addition takes the file's next record (ctx.current_record), gets an empty item-link
// record and moves `next_free` past it. `linked` is what the links file the record under,
// and afterwards what they file it under now.
void post(Context& ctx, CustomerFiles& files, const Form& form, LinkedKeys& linked, int& next_free);

}  // namespace fd::clntedit
