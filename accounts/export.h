#pragma once
// The accountant's copy: every customer's items of a period as a plain-text journal
// (hledger and ledger read it) or as CSV, from a data directory read as the programs
// read it. Nothing is written to the data files.
//
// Each item is one transaction of balanced postings, to the cent:
//   charge (I T D K S C, B and any other letter)
//            assets:receivable:<customer number> <name>   the item total
//            income:<product name, or the type letter>    the rest  (gl_account tag)
//            liabilities:sales tax:<tax state>            state_tax
//            liabilities:fuel tax                         diesel_tax
//   discount (A)   expenses:discounts in the place of the income
//   balance forward (B)   equity:opening balances in the place of the income
//   payment (P)    assets:undeposited  against the receivable  (cash: or check: tag)
//   truck load (L) expenses:fuel purchases
//                  against liabilities:payable:<vendor number> <vendor name>
// The receivable takes the total as the ageing run counts it (each item to the cent);
// the taxes are each rounded to the cent and the income or discount takes what is
// left, so a transaction always balances exactly.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "records/tables.h"

namespace fd::accounts {

enum class Format { journal, csv };

// An account name part the journal format cannot misread: CP437 text as UTF-8,
// control characters and tabs as spaces, ";" (a comment) as ",", ":" (a sub-account)
// as ".", runs of spaces as one, no leading or trailing space.
std::string account_part(std::string_view cp437);

// What an item's transaction needs to know of its owner (or, for a load, its vendor).
struct Owner {
  int number = 0;         // customer (or vendor) number: the record number - 1
  std::string name;       // CP437, the used part of the stored name
  std::string tax_state;  // CP437, two characters or blank
  int gl_account = 0;     // 1-9999 when set
};

struct Posting {
  std::string account;  // UTF-8
  long long cents = 0;
  std::string tag;  // a posting comment ("gl_account: 4010"), or empty
};

struct Transaction {
  int item_record = 0;
  char type = 'I';          // as readers take it (a blank is "I")
  std::string date;         // YYYY-MM-DD
  std::string description;  // UTF-8
  std::string tags;         // the transaction's comment
  std::vector<Posting> postings;
  long long total_cents = 0;  // the item total to the cent
  // The accounts by role (UTF-8), empty where the item has no such posting: the
  // receivable (a load's payable), what it is set against, the two taxes.
  std::string account, against, sales_tax_account, fuel_tax_account;
};

// The transaction of one item (a 64-byte record, its date already checked to be a
// calendar date). `owner` is the customer whose link record lists it; for a load,
// `vendor` the vendor of its customer_rec.
Transaction item_transaction(const std::string& item, int item_record, const Owner& owner,
                             const std::vector<Product>& products, const Owner& vendor);

// The journal text of transactions (account and commodity declarations first, then the
// transactions in the order given), under a header comment of the given lines.
std::string journal_text(const std::vector<Transaction>& transactions,
                         const std::vector<std::string>& header);

struct Period {
  std::optional<long> from{}, to{};  // YYYYMMDD keys (date_order_key), both ends included
};
// A date typed as MM/DD/YY (a calendar date) as its key; none when it is not one.
std::optional<long> period_date(std::string_view mm_dd_yy);

struct Exported {
  std::string text;
  std::vector<std::string> notes;  // items left out and why, one line each
  int transactions = 0;
};

// The period's items of every customer, reached through the link records as the ageing
// run reaches them (own items only, KILL items left out), in customer order and link
// order within a customer. The customer files and the items are read under the data
// drive of CONTROL.QZD, the links, products and vendors in the current directory, as
// the programs read them. `header` heads a journal.
Exported export_items(FileSystem& files, const Period& period, Format format,
                      const std::vector<std::string>& header);

}  // namespace fd::accounts
