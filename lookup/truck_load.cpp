#include "lookup/truck_load.h"

#include "records/tables.h"

namespace fd {

int append_load_payable(FileSystem& fs, int vendor_record, std::string_view ticket, std::string_view date,
                        double amount) {
  return append_payable(fs, vendor_record, ticket, date, amount);
}

}  // namespace fd
