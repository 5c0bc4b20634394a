#pragma once
// The order PAYLOG lists a month's payments in.
#include <string>
#include <vector>

namespace fd {

struct Receipt {
  std::string key;  // day as int16, then the customer record as int16 (little-endian)
  int record = 0;   // of the item; 0 for the empty entry, which is not listed
};

// The ordering the report has always had: position by position, the first of the
// smallest remaining keys is swapped into place, after an empty entry is added at the
// end (it goes first). A swap carries the entry it displaces to where the smallest
// came from, so equal keys end up in the order those swaps leave them in, not in
// their first order; this gives that same order in n log n.
void order_receipts(std::vector<Receipt>& receipts);

}  // namespace fd
