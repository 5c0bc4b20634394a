#pragma once
// Customer lookup and link upkeep. Every routine opens its link file under the data
// drive and closes it before it returns; CUSTID.QZD is taken there for the search as
// well as for the filing, so a configured data drive cannot leave them apart.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/context.h"
#include "common/editor.h"
#include "common/frame.h"
#include "records/customer.h"
#include "records/data_file.h"
#include "records/links.h"

namespace fd {

// The customer master and annex under the data drive: the one way every program opens
// them.
CustomerFiles open_customer_files(Context& ctx);
// Whether the customer master exists under the data drive. Programs that only read the
// customers check it first, so a run in the wrong directory creates nothing.
bool customer_master_exists(Context& ctx);
// What such a program says when it is missing, naming the directory (fits the message box).
std::string no_customer_file_message(Context& ctx);
// Says so in the message box, holds the message a moment and chains to `next_program`.
[[noreturn]] void leave_without_customer_file(Context& ctx, const std::string& next_program = menu_program);

// What the calling screen lends a lookup that may show the pick list; the lookup only
// reads it, and hands back what it found as its result.
struct LookupVars {
  // The caller's open customer files: the pick list reads through them and leaves them
  // holding the last customer shown. Without them the lookup opens its own.
  CustomerFiles* customer_handle = nullptr;
  HotKeys hot_keys;  // the caller's hot keys, live in the pick list too
};

// Exact search of `key` (cut or padded to 12) in CUSTID.QZD: the customer record, 0 when
// not found.
int find_by_id(Context& ctx, std::string_view key);
// Prefix search of `key` in `link_file` with the pick list: the record picked, 0 when
// none. An empty key returns 0 at once, showing nothing.
int find_by_prefix(Context& ctx, const LookupVars& v, const std::string& link_file, std::string_view key);
// The standard reading of an answer at a customer prompt (already cut at its first
// double space): "*" and an address prefix, an ID, a customer number, a name prefix.
// Returns the customer record, 0 for not found.
int lookup_customer(Context& ctx, const LookupVars& v, std::string_view answer);
// The entry screens' reading of a customer answer: "*" and an address prefix picks from
// the address list; an ID as filed (for a record below `id_limit`) names its customer;
// an answer that is no number of 1 or more picks from the name list; a number n names
// record n + 1, unchecked against the file. `id_key` is what the ID search looks for.
struct CustomerAnswer {
  int record = 0;                      // picked or found by ID; 0: none
  std::optional<double> typed_record;  // a typed number's record (it may be past the file)
};
CustomerAnswer read_customer_answer(Context& ctx, const LookupVars& v, const std::string& answer,
                                    const std::string& id_key, int id_limit);

// Link upkeep: file (key, customer_record) in CUSTID.QZD or `link_file`, or remove the
// first entry with the key.
void file_id(Context& ctx, std::string_view key, int customer_record);
void unfile_id(Context& ctx, std::string_view key);
void file_link(Context& ctx, const std::string& link_file, std::string_view key, int customer_record);
void unfile_link(Context& ctx, const std::string& link_file, std::string_view key);

// The same on an open link file. Filing puts the entry after every entry whose key does
// not sort after it (equal keys keep their filing order) and shifts the rest up one
// record; removal closes up the first entry with the key and leaves the "~" sentinel in
// the last place (before any keys above "~"); both set the header, which never leaves out
// an entry. The file is moved in one read and one write.
void file_entry(DataFile& file, LinkKind kind, std::string_view key, int customer_record);
void unfile_entry(DataFile& file, LinkKind kind, std::string_view key);
// Removes the entry of `customer_record` filed under `key`, leaving another customer's
// entry with the same key alone. With as_far_as_stored a stored key also agrees when it
// matches `key` as far as its text goes (the address-link rebuild keeps 10 characters).
// Returns whether an entry was removed.
bool unfile_customer_entry(DataFile& file, LinkKind kind, std::string_view key, int customer_record,
                           bool as_far_as_stored = false);
// Whether `customer_record` has an entry filed under exactly `key`.
bool has_customer_entry(DataFile& file, LinkKind kind, std::string_view key, int customer_record);
// Removes every entry naming `first_record` or a later record. Such entries name no
// customer yet (an addition stopped before its master record), and must go before a
// new customer takes that record. Returns how many were removed.
int unfile_entries_from(DataFile& file, LinkKind kind, int first_record);

}  // namespace fd
