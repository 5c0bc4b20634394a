/*
 * Turns customers' open items into a double-entry journal or CSV rows. export_items reads the data
 * files whole, walks the customer records in number order, follows the link record of each to its
 * items, and drops those that are deleted, undated or outside the period. The rest go through
 * item_transaction, which picks accounts by type letter and builds postings in whole cents.
 * Journal transactions are collected and rendered at the end by journal_text, since the account
 * declarations stand before them; CSV rows are appended as they are met.
 */
#include "accounts/export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "common/dates.h"
#include "common/frame.h"
#include "common/screen_helpers.h"
#include "platform/cp437.h"
#include "records/calendar.h"
#include "records/customer.h"
#include "records/layouts.h"
#include "records/open_items.h"
#include "tools/qzdump/dump.h"

namespace fd::accounts {

namespace {

// Amounts leave floating point here. llround is needed after the multiplication: 1.15 * 100 is
// 114.99999999999999 as a double, and a plain cast would give 114.
long long cents_of(double dollars) {
  return std::llround(round_cents(dollars) * 100);
}

std::string amount_text(long long cents) {
  // The sign is printed apart from the digits, because -5 / 100 is 0 and would lose it: -5 cents
  // must give "-0.05".
  const unsigned long long a = static_cast<unsigned long long>(cents < 0 ? -cents : cents);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%s%llu.%02llu", cents < 0 ? "-" : "", a / 100, a % 100);
  return buf;
}

// "12.34", "$-12.34": the CSV's and the journal's form of a sum.
std::string money(long long cents) {
  return "$" + amount_text(cents);
}

// The number leads, so two customers of the same name keep separate accounts. A blank name leaves
// the bare number with no trailing space, which an account name may not have.
std::string owner_part(const Owner& o) {
  std::string name = account_part(o.name);
  return std::to_string(o.number) + (name.empty() ? "" : " " + name);
}

// The record n (1-based) of a file's bytes; past the end it reads as zeros, as a
// record file reads.
std::string record_of(const std::string& bytes, int n, int length) {
  // n must be at least 1. The start is compared with the size first because substr throws when it
  // begins past the end; the resize below also pads a record cut short.
  const std::size_t at = static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(length);
  std::string rec = at < bytes.size() ? bytes.substr(at, static_cast<std::size_t>(length)) : std::string();
  rec.resize(static_cast<std::size_t>(length), '\0');
  return rec;
}

// The next free record of a file that long, as the record files count it.
int next_record(const std::string& bytes, int length) {
  // Rounds to nearest, halves to even, instead of counting whole records: at length 64, 128 bytes
  // give 3, 96 bytes (2.5) give 2 and 160 bytes (3.5) give 4.
  return static_cast<int>(std::nearbyint(static_cast<double>(bytes.size()) / length + 1));
}

std::string iso_date(const std::string& date) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", full_year(date_year(date)), date_month(date),
                date_day(date));
  return buf;
}

// A line break inside a header line would end the comment there and leave the rest to be parsed as
// journal text.
std::string one_line(std::string s) {
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return s;
}

// The order must match the cells export_items appends by hand after the layout's fields.
const std::vector<std::string> csv_account_columns = {
    "customer", "customer_name", "item_total", "account", "against", "sales_tax_account", "fuel_tax_account"};

}  // namespace

std::string account_part(std::string_view cp437) {
  std::string out;
  for (char ch : cp437) {
    // Where char is signed, a byte such as 0x82 would be negative and pass for a control
    // character.
    const auto b = static_cast<unsigned char>(ch);
    std::string c = b < ' ' || b == 127 ? " " : b == ';' ? "," : b == ':' ? "." : cp437_char_to_utf8(b);
    // Skipping a space at the start or after another space leaves at most one at the end for the
    // loop below to remove.
    if (c == " " && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Loads and payments return early with two postings; other types fall through to the charge form,
// which may add tax postings. One leg is computed from the others, so the sum is zero by
// construction.
Transaction item_transaction(const std::string& item, int item_record, const Owner& owner,
                             const std::vector<Product>& products, const Owner& vendor) {
  Transaction t;
  t.item_record = item_record;
  t.type = item_type_of(item);
  t.date = iso_date(normalised_date(item::item_date.get(item)));
  // item_total brings the sign with it: a payment of 50 arrives as -5000, so payments and charges
  // can post the total to the receivable unchanged.
  t.total_cents = cents_of(item_total(item));
  const std::string ticket_field = item::ticket.get(item);
  const std::string ticket = account_part(ticket_field);
  const std::string type_text = account_part(std::string(1, t.type));
  t.tags = "item: " + std::to_string(item_record) + ", type: " + (type_text.empty() ? "?" : type_text);

  if (t.type == 'L') {
    t.account = "liabilities:payable:" + owner_part(vendor);
    t.against = "expenses:fuel purchases";
    t.description = "load " + ticket + ", vendor " + owner_part(vendor);
    t.postings = {{t.against, t.total_cents, ""}, {t.account, -t.total_cents, ""}};
    return t;
  }

  t.account = "assets:receivable:" + owner_part(owner);
  const std::string customer = ", customer " + owner_part(owner);
  if (t.type == 'P' || t.type == 'p') {
    // Statements show a check number that begins below the space as cash.
    const bool cash = !ticket_field.empty() && static_cast<unsigned char>(ticket_field[0]) < ' ';
    t.against = "assets:undeposited";
    t.description = (cash ? "cash" : "check " + ticket) + customer;
    const std::string tag = cash ? "cash:" : ticket.empty() ? "" : "check: " + ticket;
    t.postings = {{t.account, t.total_cents, ""}, {t.against, -t.total_cents, tag}};
    return t;
  }

  // Read after the payment branch has returned, so a tax amount stored on a payment does not reach
  // its postings.
  const long long state = cents_of(item::state_tax.get(item));
  const long long fuel = cents_of(item::diesel_tax.get(item));
  std::string gl_tag;
  if (t.type == 'A') {
    t.against = "expenses:discounts";
  } else if (t.type == 'B') {
    t.against = "equity:opening balances";
  } else {
    std::string name;
    // t.type is used rather than the stored field, so a blank type finds the product "I". Without
    // a usable name the account falls back to the letter, then to "?".
    if (auto p = find_product(products, std::string(1, t.type)))
      name = account_part(used_part(products[*p].product_name));
    t.against = "income:" + (name.empty() ? (type_text.empty() ? "?" : type_text) : name);
    if (owner.gl_account >= 1 && owner.gl_account <= 9999)
      gl_tag = "gl_account: " + std::to_string(owner.gl_account);
  }
  t.description = "ticket " + ticket + customer;
  // The remainder absorbs the rounding. With 10.004, state tax 0.604 and fuel tax 0.004 the total
  // is 1061 cents, the taxes 60 and 0, and the income -(1061 - 60 - 0) = -1001.
  t.postings = {{t.account, t.total_cents, ""}, {t.against, -(t.total_cents - state - fuel), gl_tag}};
  // Tests the rounded cents, so a tax of 0.004 adds no posting and leaves its account name empty,
  // which becomes an empty CSV cell.
  if (state != 0) {
    const std::string st = account_part(owner.tax_state);
    t.sales_tax_account = "liabilities:sales tax" + (st.empty() ? "" : ":" + st);
    t.postings.push_back({t.sales_tax_account, -state, ""});
  }
  if (fuel != 0) {
    t.fuel_tax_account = "liabilities:fuel tax";
    t.postings.push_back({t.fuel_tax_account, -fuel, ""});
  }
  return t;
}

std::string journal_text(const std::vector<Transaction>& transactions,
                         const std::vector<std::string>& header) {
  std::string out;
  for (const std::string& line : header) out += "; " + one_line(line) + "\n";
  if (transactions.empty()) return out;
  // The set declares an account once however many postings use it, in sorted order.
  std::set<std::string> accounts;
  for (const Transaction& t : transactions)
    for (const Posting& p : t.postings) accounts.insert(p.account);
  out += "\ncommodity $1000.00\n";
  for (const std::string& a : accounts) out += "account " + a + "\n";
  for (const Transaction& t : transactions) {
    out += "\n" + t.date + " " + t.description + "\n";
    out += "    ; " + t.tags + "\n";
    for (const Posting& p : t.postings) {
      // Two spaces must separate account and amount, as names contain single spaces; account_part
      // has removed double ones from the name parts.
      out += "    " + p.account + "  " + money(p.cents);
      if (!p.tag.empty()) out += "  ; " + p.tag;
      out += "\n";
    }
  }
  return out;
}

std::optional<long> period_date(std::string_view mm_dd_yy) {
  // The length is tested first, as the indexes 2 and 5 are valid only after it.
  if (mm_dd_yy.size() != 8 || mm_dd_yy[2] != '/' || mm_dd_yy[5] != '/' || !is_calendar_date(mm_dd_yy))
    return std::nullopt;
  return date_order_key(mm_dd_yy);
}

Exported export_items(FileSystem& files, const Period& period, Format format,
                      const std::vector<std::string>& header) {
  const std::string drive = control_settings(files).data_drive;
  // The links first: a posting writes its item before the link that lists it, so every
  // item a link read here names is already in the item file read after it.
  const std::string links = files.read_text(arolink_file_name).value_or("");
  const std::string items = files.read_text(drive + aropen_file_name).value_or("");
  const std::string master = files.read_text(drive + customer_file_name).value_or("");
  const std::string vendors = files.read_text(vendor_file_name).value_or("");
  const std::vector<Product> products = load_products(files);
  const int next_item = std::max(2, next_record(items, item::record_length));
  // A missing customer file reads as empty and gives 1 here, so the loop from record 2 does not
  // run.
  const int next_customer = next_record(master, customer::record_length);

  Exported out;
  std::vector<Transaction> transactions;
  const FileLayout& layout = *find_layout(aropen_file_name);
  // These fields drive both the heading and the rows, which keeps the two in step.
  const RecordKind& columns = layout.kinds.at(layout.data_kind);
  if (format == Format::csv) {
    std::vector<std::string> head{"record"};
    for (const FieldDesc& f : columns.fields) head.push_back(f.name);
    head.insert(head.end(), csv_account_columns.begin(), csv_account_columns.end());
    for (std::size_t i = 0; i < head.size(); ++i) out.text += (i ? "," : "") + qzdump::csv_cell(head[i]);
    out.text += "\n";
  }

  // Customer n is in record n + 1, and the same r addresses the customer, link and vendor files.
  for (int r = 2; r < next_customer; ++r) {
    const ItemLinks slots = read_links(record_of(links, r, item_link::record_length));
    if (slots.last_slot == 0) continue;
    const std::string rec = record_of(master, r, customer::record_length);
    // Two spaces in the G/L field were never typed: no account.
    const bool gl_blank = rec.compare(static_cast<std::size_t>(customer::gl_account.offset), 2, "  ") == 0;
    Owner owner{r - 1, used_part(customer::client_name.get(rec)), customer::tax_state.get(rec),
                gl_blank ? 0 : customer::gl_account.get(rec)};
    const std::string vendor_rec = record_of(vendors, r, vendor::record_length);
    const Owner vendor{r - 1, used_part(vendor::vendor_name.get(vendor_rec)), "", 0};
    for (int n : listed_items(slots, next_item)) {
      const std::string it = record_of(items, n, item::record_length);
      // Passing r lets this also drop an item that belongs to another customer but is listed here.
      if (is_deleted(it, r)) continue;
      const std::string date = normalised_date(item::item_date.get(it));
      if (!is_calendar_date(date)) {
        // Noted whatever the period is, since without a date the item can't be placed inside or
        // outside it. The text is the date as stored, not as normalised.
        out.notes.push_back("item " + std::to_string(n) + " of customer " + std::to_string(r - 1) +
                            ": its date \"" + cp437_to_utf8(item::item_date.get(it)) +
                            "\" is not a date; left out");
        continue;
      }
      const long key = date_order_key(date);
      if ((period.from && key < *period.from) || (period.to && key > *period.to)) continue;
      Transaction t = item_transaction(it, n, owner, products, vendor);
      ++out.transactions;
      if (format == Format::journal) {
        transactions.push_back(std::move(t));
        continue;
      }
      std::vector<std::string> cells{std::to_string(n)};
      // These cells come from the raw record, while the appended ones come from the computed
      // transaction.
      for (const FieldDesc& f : columns.fields) cells.push_back(qzdump::field_value(f, it));
      cells.insert(cells.end(),
                   {std::to_string(owner.number), cp437_to_utf8(owner.name), amount_text(t.total_cents),
                    t.account, t.against, t.sales_tax_account, t.fuel_tax_account});
      for (std::size_t i = 0; i < cells.size(); ++i) out.text += (i ? "," : "") + qzdump::csv_cell(cells[i]);
      out.text += "\n";
    }
  }
  if (format == Format::journal) out.text = journal_text(transactions, header);
  return out;
}

}  // namespace fd::accounts
