#pragma once
// A truck load posts as an item (type L, under the vendor's record) and then a payable.
// The item comes first: every program reads the item file, none reads the payables back.
// A stop in between leaves the load posted without its payable (the vendor's bill still
// comes); the other order would leave a payable for a load that shows as never posted,
// and the load entered again would pay twice.
#include <string_view>

#include "platform/files.h"

namespace fd {

// The payable of a load whose item is written; returns the payable's record.
int append_load_payable(FileSystem& fs, int vendor_record, std::string_view ticket, std::string_view date,
                        double amount);

}  // namespace fd
