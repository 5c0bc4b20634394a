#pragma once
// Rebuilding the name and address links from the customer master. The old utilities
// sorted on disk one record at a time; the files here are the same bytes, computed in
// memory with stable sorts (equal keys keep customer record order).
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "records/data_file.h"

namespace fd {

// Customer records 2 to the last whole record of the master, read in one piece.
struct CustomerBlock {
  std::unique_ptr<char[]> bytes;  // count() records
  int last_record = 1;            // whole records in the file; 1 or less: no customers
  int count() const { return last_record < 2 ? 0 : last_record - 1; }
  // Record r (2..last_record).
  std::string_view record(int r) const;
};
CustomerBlock read_customer_block(DataFile& master);

// The name link's work file (1-9) of a name: the first whose boundary ("C", "F", ...
// "X", "~") lies above the name's first byte; "~" and above go to 9.
int name_work_file(unsigned char first_char);

struct NameLinkFiles {
  std::array<std::string, 10> work;  // [1..9]: 1NAME.TMP ... 9NAME.TMP, 32-byte entries, no header
  std::string link;                  // CUSNAME.QZD: header (30 spaces, next free) and the entries
};
NameLinkFiles build_name_link(const CustomerBlock& customers);

// CUSADDR.QZD: the first 10 characters of address_1 padded to 30, in key order; the
// header holds the next free record in its key and in its record number.
std::string build_address_link(const CustomerBlock& customers);

}  // namespace fd
