#pragma once
// Adding a customer: the one way customer maintenance and the quick adds of ticket and
// route entry put a new customer in the files.
#include <string>

#include "common/context.h"
#include "records/customer.h"
#include "records/data_file.h"

namespace fd {

// Adds the customer whose master and annex records are given (as values, encoded here),
// at the next free record of the master, and returns that record (also set as
// ctx.current_record).
//
// Programs count customers by the master's length (and the header says the same), so
// everything else is written first: the annex record, the empty item-link record in
// `item_links`, and the name, address and ID entries. Until the master holds the record
// they name a record past its end, which no reader takes. The master then grows in one
// write that carries the header too, so the length and the header count the customer
// from the same moment: a stop at any write leaves no customer, or the whole one.
// Entries an earlier, stopped addition left past the end are removed first, so none of
// them can come to name this customer.
int append_customer(Context& ctx, CustomerFiles& customers, DataFile& item_links,
                    const CustomerMaster& new_customer, const Annex& annex_value);

}  // namespace fd
