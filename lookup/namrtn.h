#pragma once
// Customer lookup and link upkeep. Every routine opens its link file under the data
// drive and closes it before it returns; CUSTID.QZD is taken there for the search as
// well as for the filing, so a configured data drive cannot leave them apart.
#include <functional>
#include <string>
#include <string_view>

#include "common/context.h"
#include "records/data_file.h"
#include "records/links.h"

namespace fd {

// A program's field dispatcher: edits edit_text at edit_row/edit_col like edit_field,
// handling the program's hot keys (pop-ups, help) and re-opening the field after them.
using FieldDispatcher = std::function<void(Context&)>;

// The calling variables of the lookup, set by the caller before each call (the link
// upkeep takes the customer record from current_record).
struct LookupVars {
  std::string search_key;
  std::string link_file = cusname_file_name;  // for the prefix search and file_link/unfile_link
  // The caller's open customer master: the pick list reads through it and leaves it
  // holding the last customer shown. Without one the lookup opens its own.
  DataFile* customer_handle = nullptr;
  int found_record = 0;        // find_by_id: the customer record, 0 when not found
  int picked_record = 0;       // find_by_prefix: the record picked, 0 when none
  FieldDispatcher dispatcher;  // empty: the plain field editor
};

// Exact search of search_key (cut or padded to 12) in CUSTID.QZD; sets found_record.
void find_by_id(Context& ctx, LookupVars& v);
// Prefix search of search_key in link_file with the pick list; sets picked_record. An
// empty search_key returns at once, changing nothing.
void find_by_prefix(Context& ctx, LookupVars& v);
// The standard reading of an answer at a customer prompt (already cut at its first
// double space): "*" and an address prefix, an ID, a customer number, a name prefix.
// Returns the customer record, 0 for not found.
int lookup_customer(Context& ctx, LookupVars& v, std::string_view answer);

// Link upkeep: file or remove (search_key, current_record) in CUSTID.QZD or link_file.
void file_id(Context& ctx, LookupVars& v);
void unfile_id(Context& ctx, LookupVars& v);
void file_link(Context& ctx, LookupVars& v);
void unfile_link(Context& ctx, LookupVars& v);

// The same on an open link file. Filing puts the entry after every entry whose key does
// not sort after it (equal keys keep their filing order) and shifts the rest up one
// record; removal closes up the first entry with the key and leaves the "~" sentinel in
// the last place; both set the header. The file is moved in one read and one write.
void file_entry(DataFile& file, LinkKind kind, std::string_view key, int customer_record);
void unfile_entry(DataFile& file, LinkKind kind, std::string_view key);

}  // namespace fd
