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

// The customer's records as the form showed them, and the master record a save may go
// over (the stored one the user agreed to save over, else the one shown).
struct ShownRecords {
  std::string master, annex;
  std::string save_over;
};

// The master record on file now, the customer buffers left as they are.
std::string stored_master(CustomerFiles& files, int record);

// The customer on the form saved, its records (in the customer buffers) first, then its
// links: until the record is saved the link files hold what the master holds. An
// addition takes the file's next record (ctx.current_record), gets an empty item-link
// record and moves `next_free` past it. `linked` is what the links file the record under,
// and afterwards what they file it under now.
// Run under the data lock. A changed customer is written over what is stored now: the
// dates a posting wrote since it was shown stay, and of the annex only what the form
// keys is taken (the balance and the ageing stay as the file has them). False, writing
// nothing, when the master on file is no longer `shown.save_over` (asked about again).
bool post(Context& ctx, CustomerFiles& files, const Form& form, LinkedKeys& linked, int& next_free,
          const ShownRecords& shown);

}  // namespace fd::clntedit
