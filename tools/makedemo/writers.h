#pragma once
// Whole-file writers for the files the demo builds from nothing: the three link files,
// the customer link file, the open-item file and the product table. Each file is made
// in one go from the shared record layouts; the programs keep these files current
// record by record through their own modules.
#include <string>
#include <vector>

#include "records/links.h"
#include "records/open_items.h"
#include "records/tables.h"

namespace fd::makedemo {

struct LinkEntry {
  std::string key;  // the customer's field as stored
  int record;       // customer record number
};

// A link file: the header, then the entries in ascending byte order of the key, equal
// keys in the order given. The header's int16 is the next free record (entries + 2).
std::string id_link_file(std::vector<LinkEntry> entries);    // CUSTID.QZD; header key blank
std::string name_link_file(std::vector<LinkEntry> entries);  // CUSNAME.QZD; header key blank
// CUSADDR.QZD; the header key holds the next free record as an int16, then spaces.
std::string address_link_file(std::vector<LinkEntry> entries);

// AROLINK.QZD for a customer master of `records` records: every link record empty.
std::string customer_link_file(int records);

// AROPEN.QZD holding only its header: no items yet, the next item is record 2.
std::string open_item_file(const RememberedPrices& prices);

// PRODTABL.QZD: one record per product, in the order given.
std::string product_file(const std::vector<Product>& products);

}  // namespace fd::makedemo
