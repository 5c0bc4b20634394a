// Posting under a crash at every write: for one line of each kind, the process stops
// right after its k-th write (k = 1 .. all the writes the run makes), and the data left
// behind is read back the way the programs read it. Each line must have landed whole or
// not at all, and an ageing run afterwards must give the balance of what landed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/ageing.h"
#include "common/data_lock.h"
#include "ledger/open_item_files.h"
#include "ledger/posting.h"
#include "programs/CLNTEDIT/clntedit.h"
#include "programs/ITEMEDIT/itemedit.h"
#include "programs/OVERDUE/overdue.h"
#include "programs/PAYLOG/paylog.h"
#include "programs/PAYPOST/paypost.h"
#include "programs/TICKENT/tickent.h"
#include "records/customer.h"
#include "records/links.h"
#include "records/tables.h"
#include "testing/faults.h"
#include "testing/fixture.h"
#include "testing/ledger.h"

namespace fd {
namespace {

using testing::CustomerSpec;
using testing::Fixture;
using testing::Ledger;
using testing::RunResult;

const std::string E = "{Enter}";

std::string over(const std::string& text, int width = 8) {
  std::string k = text;
  for (int i = 0; i < width; ++i) k += "{Del}";
  return k + E;
}

struct LineCase {
  const char* program;
  const char* line;
  ProgramEntry entry;
  std::function<void(Fixture&, Ledger&)> setup;
  std::string keys;
  int link_customer;  // the customer number whose link record lists the line; 0: none
  int new_items;      // how many items the line appends (0: it changes or removes one)
  // Keys of a second quick add after the stopped run; empty when the line adds no customer.
  std::string add_again{};
};

void tickent_setup(Fixture& data, Ledger& ledger) {
  testing::ticket_entry_ledger(data, ledger);
  ledger.vendor(4, "OIL SUPPLY");
}

void tickent_with_charge(Fixture& data, Ledger& ledger) {
  tickent_setup(data, ledger);
  ledger.post({.customer = 2, .ticket = "500", .date = "01/02/91", .amount = 100, .state_tax = 6});
}

void paypost_setup(Fixture& data, Ledger& ledger) {
  data.control();
  CustomerSpec smith;
  smith.name = "SMITH JOHN";
  smith.address_1 = "12 OAK ST";
  smith.tax_state = "NY";
  smith.discount_terms = ".10G";
  smith.discount_days = "10";
  data.customer(57, smith);
  ledger.empty_link_record(57);
  data.customer(4, smith);
  ledger.empty_link_record(4);
  ledger.vendor(4, "NORTHEAST TERMINAL");
  RememberedPrices p;
  p.last_price_fuel = 1.099f;
  p.last_price_diesel = 1.0;
  p.last_price_kero = 1.50f;
  p.last_cost_fuel = 0.70f;
  p.last_cost_diesel = 0.95f;
  p.last_cost_kero = 0.80f;
  ledger.item_header({.next_item = 2, .prices = p});
  data.write_file(statetax_file_name, "NY,.07\r\n");
}

// Customer 1 (ADAMS OIL) owes 56.00: a charge of 100.00 + 6.00 tax and a payment of 50.00;
// customer 2 (BAKER) has no items.
void itemedit_setup(Fixture& data, Ledger& ledger) {
  data.control();
  CustomerSpec a;
  a.name = "ADAMS OIL";
  a.open_balance = 56;
  data.customer(1, a);
  CustomerSpec b;
  b.name = "BAKER";
  data.customer(2, b);
  ledger.post({.customer = 1, .ticket = "1001", .date = "01/02/91", .type = "I", .amount = 100, .truck = "3 ",
               .price_per_gal = 1.25, .gallons = 80, .state_tax = 6, .cost_per_gal = 0.75});
  ledger.post({.customer = 1, .date = "01/05/91", .type = "P", .amount = 50});
  ledger.post({.customer = 1, .ticket = "1003", .date = "01/09/91", .amount = 10});
  ledger.empty_link_record(2);
}

// What the user types into an editor field: the text, blanks to the field's width, Enter.
std::string typed(const std::string& text, std::size_t width) {
  return text + std::string(width > text.size() ? width - text.size() : 0, ' ') + E;
}

const std::string page = E + E;  // today's date and truck 1
const std::string nothing_received = over("0", 7);
std::string paypost_add(const std::string& name, const std::string& address, const std::string& id) {
  return "ADD" + E + name + E + address + E + "SPRINGFIELD" + E + "MA" + E + "01101" + E + id + E + ".02%" + E +
         "10" + E;
}
std::string tickent_add(const std::string& name, const std::string& address, const std::string& id) {
  return "ADD" + E + name + E + address + E + "SPRINGFIELD" + E + "MA" + E + "01101" + E + "FUEL" + E + id + E;
}
const std::string quick_add = paypost_add("JONES MARY", "9 ELM ST", "555-0101");
const std::string edit_end = "END" + E + "0" + E;

std::vector<LineCase> cases() {
  const std::string end = "END" + E;
  return {
      {"TICKENT", "fuel I", tickent_main, tickent_setup,
       "1" + E + E + E + "150" + E + E + "1001" + E + E + E + E + E + end, 1, 1},
      {"TICKENT", "taxed T", tickent_main, tickent_setup,
       "2" + E + E + "T" + E + "150" + E + E + "1002" + E + E + E + E + E + E + end, 2, 1},
      {"TICKENT", "diesel D", tickent_main, tickent_setup,
       "3" + E + E + "D" + E + "100" + E + E + "1003" + E + E + E + E + E + end, 3, 1},
      {"TICKENT", "kerosene K", tickent_main, tickent_setup,
       "1" + E + E + "K" + E + "100" + E + E + "8" + E + E + "120    " + E + E + E + E + end, 1, 1},
      {"TICKENT", "service S", tickent_main, tickent_setup,
       "1" + E + E + "S" + E + "12" + E + "50" + E + E + end,
       1, 1},
      {"TICKENT", "contract C", tickent_main, tickent_setup,
       "1" + E + E + "C" + E + "1004" + E + "150" + E + end, 1, 1},
      {"TICKENT", "payment P", tickent_main, tickent_setup, "1" + E + E + "p" + E + "77" + E + "50.00  " + E + E + end,
       1, 1},
      {"TICKENT", "payment+discount", tickent_main, tickent_with_charge,
       "2" + E + E + "P" + E + "500" + E + E + "9999" + E + E + E + end, 2, 2},
      {"TICKENT", "load L", tickent_main, tickent_setup,
       "4" + E + E + "L" + E + "I" + E + "3000" + E + E + "T55" + E + " .8" + E + E + E + end, 4, 1},
      {"PAYPOST", "delivery+cash", paypost_main, paypost_setup,
       page + "88" + E + "57" + E + "100" + E + E + over("120") + E + E + "CK9" + E + E + end, 57, 2},
      {"PAYPOST", "payment", paypost_main, paypost_setup,
       page + "P1001" + E + "57" + E + over("50", 7) + E + E + end, 57, 1},
      {"PAYPOST", "service", paypost_main, paypost_setup,
       page + "S12" + E + "57" + E + "50" + E + E + nothing_received + E + end, 57, 1},
      {"PAYPOST", "load", paypost_main, paypost_setup,
       page + "L78" + E + "4" + E + "D" + E + "1000" + E + E + E + end, 0, 1},
      {"PAYPOST", "quick add", paypost_main, paypost_setup,
       page + "P5" + E + quick_add + over("12", 7) + E + E + end, 58, 1,
       page + "P6" + E + paypost_add("ABBOT ANN", "1 ASH ST", "555-0001") + over("7", 7) + E + E + end},
      {"TICKENT", "quick add", tickent_main, tickent_setup,
       tickent_add("JONES MARY", "9 ELM ST", "555-0101") + E + "p" + E + "77" + E + "50.00  " + E + E + end, 5, 1,
       tickent_add("ABBOT ANN", "1 ASH ST", "555-0001") + E + "p" + E + "78" + E + "7.00   " + E + E + end},
      {"ITEMEDIT", "add", itemedit_main, itemedit_setup,
       "2" + E + typed("2001", 8) + "I" + E + "010991" + E + "1 " + E + typed("100", 10) + typed("6", 8) + E +
           typed("80", 6) + typed("1.25", 6) + typed(".75", 6) + edit_end,
       2, 1},
      {"ITEMEDIT", "payment add", itemedit_main, itemedit_setup,
       "1" + E + "{Down}" + typed("1004", 8) + "P" + E + E + E + typed("20", 10) + edit_end, 1, 1},
      {"ITEMEDIT", "change", itemedit_main, itemedit_setup,
       "1" + E + "{Up}{Up}" + E + E + E + E + typed("120", 10) + E + E + E + E + E + edit_end, 1, 0},
      {"ITEMEDIT", "KILL", itemedit_main, itemedit_setup, "1" + E + "{Up}{Up}KILL" + E + edit_end, 1, 0},
  };
}

// What the directory holds of a line, read as the programs read it.
struct Landed {
  std::vector<std::string> listed;  // the customer's listed, own items, in link order
  std::string problem;              // a reader that failed, or a torn record
};

Landed read_back(Fixture& data, int link_customer) {
  Landed l;
  try {
    PosixFileSystem fs(data.dir());
    OpenItemFiles items(fs);
    CustomerFiles customers(fs);
    for (int r = 1; r < items.next_item(); ++r) items.read_item(r);
    if (link_customer > 0) {
      const int rec = link_customer + 1;
      const ItemLinks links = items.read_customer_links(rec);
      for (int n : listed_items(links, items.next_item())) {
        std::string it = items.read_item(n);
        if (!is_deleted(it, rec) || item_type_of(it) == 'L') l.listed.push_back(it);
      }
    }
  } catch (const std::exception& e) {
    l.problem = e.what();
  }
  return l;
}

// The items the line appended in a run without faults, found by their bytes.
std::vector<std::string> appended(const std::string& before, const std::string& after) {
  std::vector<std::string> out;
  for (std::size_t at = before.size(); at + item::record_length <= after.size(); at += item::record_length)
    out.push_back(after.substr(at, item::record_length));
  return out;
}

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

double open_balance(Fixture& data, int customer) {
  return text_to_number(annex::open_balance.get(data.record(annex_file_name, annex::record_length, customer + 1)));
}

int header_next(Fixture& data) {
  return customer::header_next_record.get(data.record(customer_file_name, customer::record_length, 1));
}
int length_next(Fixture& data) {
  return static_cast<int>(data.file_bytes(customer_file_name).size() / customer::record_length) + 1;
}

// Every entry of the three link files names a counted customer whose field is the entry's
// key. Right after a stopped addition, entries past the customer file may remain: they
// name no one (readers skip them) and the next addition removes them; after that
// addition none may be left, or it would come to name the customer added.
std::string link_entries_problem(Fixture& data, bool past_the_end_allowed = false) {
  const int next = header_next(data);
  struct File {
    const char* name;
    LinkKind kind;
    TextField field;
  };
  const File files[] = {{cusname_file_name, LinkKind::Name, customer::client_name},
                        {cusaddr_file_name, LinkKind::Name, customer::address_1},
                        {custid_file_name, LinkKind::Id, customer::customer_id}};
  std::string why;
  for (const File& f : files) {
    if (!data.file_exists(f.name)) continue;
    const std::string bytes = data.file_bytes(f.name);
    const LinkFormat fmt = link_format(f.kind);
    const auto len = static_cast<std::size_t>(fmt.record_length);
    for (std::size_t at = len; at + len <= bytes.size(); at += len) {
      const std::string entry = bytes.substr(at, len);
      const int rec = Int16Field{fmt.record_offset}.get(entry);
      if (rec == 0) continue;  // a removed entry's sentinel
      const std::string key = entry.substr(0, static_cast<std::size_t>(fmt.key_width));
      if (past_the_end_allowed && rec >= next && rec >= length_next(data)) continue;
      if (rec < 2 || rec >= next) {
        why += std::string(" ") + f.name + " names record " + std::to_string(rec) + " beyond the header";
        continue;
      }
      const std::string field = f.field.get(data.record(customer_file_name, customer::record_length, rec));
      if (compare_link_keys(f.kind, key, fit(field, key.size())) != 0)
        why += std::string(" ") + f.name + " entry '" + key + "' names '" + field + "'";
    }
  }
  return why;
}

// The month's receipts as the receipts report totals them on paper.
std::string receipts(Fixture& data) {
  RunResult r = data.run(paylog_main, "P" + E + "01/15/91" + E + "N" + E + "S" + E + "END" + E);
  const std::size_t end = r.printer.rfind("~~");
  if (end == std::string::npos) return "no total: " + r.screen_text(23);
  const std::size_t start = r.printer.rfind('\n', end);
  return r.printer.substr(start + 1, end - start - 1);
}

TEST(PostingCrash, EveryLineLandsWholeOrNotAtAllAtEveryWrite) {
  std::string matrix;
  for (const LineCase& c : cases()) {
    SCOPED_TRACE(std::string(c.program) + " " + c.line);
    // The run without faults: how many writes, and what the line leaves listed.
    Fixture ref;
    Ledger ref_ledger(ref);
    c.setup(ref, ref_ledger);
    const std::string items_before = ref.file_bytes(aropen_file_name);
    const std::string pay_before = ref.file_exists(pyopen_file_name) ? ref.file_bytes(pyopen_file_name) : "";
    const Landed listed_before = read_back(ref, c.link_customer);
    ASSERT_EQ(listed_before.problem, "");
    const std::string receipts_before = receipts(ref);
    WriteFaults counting = testing::count_writes();
    ref.faults = &counting;
    RunResult r = ref.run(c.entry, c.keys);
    ASSERT_EQ(r.chained_to(), "HUBMENU") << r.screen();
    const std::vector<std::string> line_items = appended(items_before, ref.file_bytes(aropen_file_name));
    ASSERT_EQ(static_cast<int>(line_items.size()), c.new_items) << r.screen();
    const Landed listed_after = read_back(ref, c.link_customer);
    ASSERT_EQ(listed_after.problem, "");
    if (c.link_customer > 0) {
      ASSERT_NE(sorted(listed_after.listed), sorted(listed_before.listed)) << r.screen();
    }
    const bool pays = ref.file_exists(pyopen_file_name) && ref.file_bytes(pyopen_file_name) != pay_before;
    const std::string receipts_after = receipts(ref);
    // The posting's last write: the annex (its balance), or for a load the item file.
    long last_annex = 0, last_item_file = 0;
    for (long k = 1; k <= counting.completed; ++k) {
      const std::string& path = counting.written[static_cast<std::size_t>(k - 1)];
      auto ends = [&](const char* name) {
        const std::size_t n = std::strlen(name);
        return path.size() >= n && path.compare(path.size() - n, n, name) == 0;
      };
      if (ends(annex_file_name)) last_annex = k;
      if (ends(aropen_file_name)) last_item_file = k;
    }
    const long posting_end = last_annex > 0 ? last_annex : last_item_file;

    // The keys up to the prompt after the line: the run waits there when they run out.
    const std::string tail = c.keys.ends_with(edit_end) ? edit_end : "END" + E;
    ASSERT_TRUE(c.keys.ends_with(tail));
    const std::string line_keys = c.keys.substr(0, c.keys.size() - tail.size());
    std::string row = std::string(c.program) + " " + c.line + ":";
    for (long k = 1; k <= counting.completed; ++k) {
      SCOPED_TRACE("crash after write " + std::to_string(k) + " (" + counting.written[k - 1] + ")");
     for (int fault = 0; fault < 3; ++fault) {
      // 0: the process dies after write k; 1: write k fails (EIO); 2: the disk is full from write k on.
      Fixture data;
      Ledger ledger(data);
      c.setup(data, ledger);
      WriteFaults plan = fault == 0   ? testing::crash_after(k)
                         : fault == 1 ? testing::fail_write(k, EIO, false)
                                      : testing::fail_write(k, ENOSPC, true);
      data.faults = &plan;
      RunResult cr = data.run(c.entry, c.keys);
      data.faults = nullptr;  // the next run is a new process
      if (fault == 0) {
        EXPECT_TRUE(cr.crashed);
      }

      const Landed l = read_back(data, c.link_customer);
      std::string why = l.problem;
      // An entry program holds the data lock only while it posts: a stop inside the
      // posting leaves it free for the next program.
      if (!PosixFileSystem(data.dir()).lock(data_lock_file_name, false))
        why += " the data lock is still held";
      // The line as a whole (its items, or the item it changed), then a load's payable.
      bool line_whole = false, line_absent = false;
      if (c.link_customer > 0) {
        line_whole = sorted(l.listed) == sorted(listed_after.listed);
        line_absent = sorted(l.listed) == sorted(listed_before.listed);
      } else {
        const std::string now = data.file_bytes(aropen_file_name);
        int found = 0;
        for (const std::string& it : line_items)
          if (now.find(it) != std::string::npos) ++found;
        line_whole = found == c.new_items;
        line_absent = found == 0;
      }
      bool payable_landed = false;
      if (pays) {
        const std::string now = data.file_exists(pyopen_file_name) ? data.file_bytes(pyopen_file_name) : "";
        payable_landed = now.size() > pay_before.size();
      }
      if (fault != 0) {
        if (line_whole && k <= posting_end && !(pays && !payable_landed)) {
          // Failing after the line was posted: it stands, and the next prompt says so
          // rather than a file error that would have it keyed twice. (A later write, to
          // a disk still full, may end the run after that.)
          Fixture seen;
          Ledger seen_ledger(seen);
          c.setup(seen, seen_ledger);
          WriteFaults again =
              fault == 1 ? testing::fail_write(k, EIO, false) : testing::fail_write(k, ENOSPC, true);
          seen.faults = &again;
          RunResult sr = seen.run(c.entry, line_keys);
          EXPECT_TRUE(sr.keys_ran_out()) << sr.screen();
          EXPECT_TRUE(sr.shows("LINE POSTED, DO NOT KEY IT AGAIN")) << sr.screen();
        } else if (line_absent) {
          // Before it: the trap's file message ends the run; nothing after the failing
          // write is done.
          EXPECT_TRUE(cr.fatal()) << cr.screen();
          EXPECT_TRUE(cr.shows("**** FILE ACCESS ERROR")) << cr.screen();
        }
        // Whatever ended the run names the step the write was part of.
        EXPECT_FALSE(cr.shows(" AT LINE  0 ")) << cr.screen();
      }
      if (!c.add_again.empty()) why += link_entries_problem(data, true);
      // The receipts report counts a payment as the line landed: before or after it.
      const std::string got = receipts(data);
      if ((line_whole && got != receipts_after) || (line_absent && got != receipts_before))
        why += " receipts '" + got + "', before '" + receipts_before + "', after '" + receipts_after + "'";
      // The ageing run rewrites the balance from the listed items.
      RunResult aged = data.run(overdue_main, "01/31/91" + E + "P" + E + "N" + E + E + "9999" + E + "S" + E);
      if (aged.chained_to() != "HUBMENU") why += " ageing run failed: " + aged.screen_text(23);
      if (c.link_customer > 0) {
        // The ageing routine over what is listed; where it lists the customer, the run
        // wrote that balance to the annex.
        std::vector<std::string> own, dates;
        for (const std::string& it : read_back(data, c.link_customer).listed) {
          own.push_back(it);
          dates.push_back(item::item_date.get(it));
        }
        const ageing::AgedCustomer a = ageing::age_customer(own, dates, 1, 31, 91);
        double sum = 0;
        for (const std::string& it : own) sum += balance_total(it);
        const double bal = open_balance(data, c.link_customer);
        if (std::fabs(a.total - sum) > 0.005)
          why += " ageing " + std::to_string(a.total) + " but items " + std::to_string(sum);
        if (a.listed && std::fabs(bal - sum) > 0.005)
          why += " balance " + std::to_string(bal) + " but items " + std::to_string(sum);
      }
      if (!c.add_again.empty()) {
        // A stopped quick add must not spoil the next: it adds its customer whole, and
        // every link entry still names the customer it was filed for.
        RunResult again = data.run(c.entry, c.add_again);
        if (again.chained_to() != "HUBMENU") why += " second quick add failed: " + again.screen_text(23);
        why += link_entries_problem(data);
        bool found = false;
        const std::string bytes = data.file_exists(cusname_file_name) ? data.file_bytes(cusname_file_name) : "";
        for (std::size_t at = name_link::record_length; at + name_link::record_length <= bytes.size();
             at += name_link::record_length) {
          const std::string entry = bytes.substr(at, name_link::record_length);
          found = found || used_part(name_link::key.get(entry)) == "ABBOT ANN";
        }
        if (!found) why += " the second customer is not filed by name";
      }
      // A load's payable is in another file, written after the load item: a stop between
      // the two leaves the load posted without its payable ("l").
      const bool load_alone = pays && line_whole && !payable_landed;
      char outcome = !why.empty()                                 ? 'D'
                     : line_whole && (!pays || payable_landed)    ? 'W'
                     : line_absent && !payable_landed             ? 'a'
                     : load_alone                                 ? 'l'
                                                                  : 'D';
      if (why.empty() && outcome == 'D') why = payable_landed ? "a payable without its load" : "part of the line";
      EXPECT_NE(outcome, 'D') << why << " (fault " << fault << ")";
      if (fault == 0) row += " " + std::to_string(k) + outcome;
     }
    }
    matrix += row + "\n";
  }
  std::printf("write index -> outcome (W whole, a absent, l load item without its payable, D damaged)\n%s",
              matrix.c_str());
}

// Customers 1 ADAMS and 2 BAKER, filed in the name, address and ID links.
void clntedit_setup(Fixture& data, Ledger& ledger) {
  data.control();
  CustomerSpec a;
  a.name = "ADAMS";
  a.address_1 = "4 ELM ST";
  a.customer_id = "555-1234";
  data.customer(1, a);
  CustomerSpec b;
  b.name = "BAKER";
  b.address_1 = "9 OAK ST";
  b.customer_id = "12";
  data.customer(2, b);
  ledger.name_link({{"ADAMS", 2}, {"BAKER", 3}});
  ledger.id_link({{"555-1234", 2}, {"12", 3}});
  ledger.address_link({{"4 ELM ST", 2}, {"9 OAK ST", 3}});
  ledger.empty_link_record(1);
  ledger.empty_link_record(2);
}

std::string clntedit_add(const std::string& name, const std::string& address, const std::string& id) {
  return "1" + E + "ADD" + E + name + E + address + E + E + "SPRINGFIELD" + E + "MA" + E + "01101" + E + id + E +
         "@0" + E + "END" + E + "0" + E;
}

struct AddCase {
  const char* program;
  ProgramEntry entry;
  std::function<void(Fixture&, Ledger&)> setup;
  std::string keys, again;  // an addition (and what follows it), and a second one
  const char* name;         // the name, address and ID each adds
  const char* address;
  const char* id;
  const char* again_name;
  const char* again_address;
  const char* again_id;
};

// Whether customer record `rec` is in the files whole: counted by the master's length and
// by its header, with the fields it was given, its annex and item-link records, and its
// name, address and ID entries. "absent" when nothing counts it.
std::string customer_state(Fixture& data, int rec, const char* name, const char* address, const char* id) {
  const int by_length = length_next(data), by_header = header_next(data);
  if (by_length <= rec && by_header <= rec) return "absent";
  if (by_length != rec + 1 || by_header != rec + 1)
    return "counted by length " + std::to_string(by_length) + " but by header " + std::to_string(by_header);
  std::string why;
  const std::string master = data.record(customer_file_name, customer::record_length, rec);
  if (used_part(customer::client_name.get(master)) != name) why += " no name in the master";
  if (data.file_bytes(annex_file_name).size() < static_cast<std::size_t>(rec) * annex::record_length)
    why += " no annex record";
  if (!data.file_exists(arolink_file_name) ||
      data.file_bytes(arolink_file_name).size() < static_cast<std::size_t>(rec) * item_link::record_length)
    why += " no item-link record";
  struct File {
    const char* name;
    LinkKind kind;
    const char* key;
  };
  for (const File& f : {File{cusname_file_name, LinkKind::Name, name}, File{cusaddr_file_name, LinkKind::Name, address},
                        File{custid_file_name, LinkKind::Id, id}}) {
    const LinkFormat fmt = link_format(f.kind);
    const auto len = static_cast<std::size_t>(fmt.record_length);
    const std::string bytes = data.file_exists(f.name) ? data.file_bytes(f.name) : "";
    bool found = false;
    for (std::size_t at = len; at + len <= bytes.size(); at += len) {
      const std::string entry = bytes.substr(at, len);
      found = found || (Int16Field{fmt.record_offset}.get(entry) == rec &&
                        compare_link_keys(f.kind, entry.substr(0, static_cast<std::size_t>(fmt.key_width)),
                                          fit(f.key, static_cast<std::size_t>(fmt.key_width))) == 0);
    }
    if (!found) why += std::string(" no entry in ") + f.name;
  }
  return why.empty() ? "whole" : why;
}

// An addition stopped or failing at any of its writes leaves no customer, or the whole
// one; either way a second addition afterwards adds its own customer whole, and no entry
// the first left behind names it.
TEST(PostingCrash, AnAdditionLeavesNoCustomerOrTheWholeOneAtEveryWrite) {
  const std::vector<AddCase> cases = {
      {"TICKENT", tickent_main, tickent_setup,
       tickent_add("JONES MARY", "9 ELM ST", "555-0101") + E + "p" + E + "77" + E + "50.00  " + E + E + "END" + E,
       tickent_add("ABBOT ANN", "1 ASH ST", "555-0001") + E + "p" + E + "78" + E + "7.00   " + E + E + "END" + E,
       "JONES MARY", "9 ELM ST", "555-0101", "ABBOT ANN", "1 ASH ST", "555-0001"},
      {"PAYPOST", paypost_main, paypost_setup, page + "P5" + E + quick_add + over("12", 7) + E + E + "END" + E,
       page + "P6" + E + paypost_add("ABBOT ANN", "1 ASH ST", "555-0001") + over("7", 7) + E + E + "END" + E,
       "JONES MARY", "9 ELM ST", "555-0101", "ABBOT ANN", "1 ASH ST", "555-0001"},
      {"CLNTEDIT", clntedit_main, clntedit_setup, clntedit_add("JONES MARY", "9 ELM ST", "555-0101"),
       clntedit_add("ABBOT ANN", "1 ASH ST", "555-0001"), "JONES MARY", "9 ELM ST", "555-0101", "ABBOT ANN",
       "1 ASH ST", "555-0001"},
  };
  std::string matrix;
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.program);
    Fixture ref;
    Ledger ref_ledger(ref);
    c.setup(ref, ref_ledger);
    const int rec = length_next(ref);
    WriteFaults counting = testing::count_writes();
    ref.faults = &counting;
    RunResult r = ref.run(c.entry, c.keys);
    ASSERT_EQ(r.chained_to(), "HUBMENU") << r.screen();
    ASSERT_EQ(customer_state(ref, rec, c.name, c.address, c.id), "whole") << r.screen();
    std::string row = std::string(c.program) + ":";
    for (long k = 1; k <= counting.completed; ++k) {
      SCOPED_TRACE("write " + std::to_string(k) + " (" + counting.written[k - 1] + ")");
      for (int fault = 0; fault < 3; ++fault) {
        SCOPED_TRACE("fault " + std::to_string(fault));
        Fixture data;
        Ledger ledger(data);
        c.setup(data, ledger);
        WriteFaults plan = fault == 0   ? testing::crash_after(k)
                           : fault == 1 ? testing::fail_write(k, EIO, false)
                                        : testing::fail_write(k, ENOSPC, true);
        data.faults = &plan;
        data.run(c.entry, c.keys);
        data.faults = nullptr;
        const std::string first = customer_state(data, rec, c.name, c.address, c.id);
        EXPECT_TRUE(first == "absent" || first == "whole") << first;
        EXPECT_EQ(link_entries_problem(data, true), "");
        RunResult again = data.run(c.entry, c.again);
        EXPECT_EQ(again.chained_to(), "HUBMENU") << again.screen();
        const int second_rec = first == "whole" ? rec + 1 : rec;
        EXPECT_EQ(customer_state(data, second_rec, c.again_name, c.again_address, c.again_id), "whole");
        EXPECT_EQ(link_entries_problem(data), "");
        if (fault == 0) row += " " + std::to_string(k) + (first == "whole" ? "W" : first == "absent" ? "a" : "D");
      }
    }
    matrix += row + "\n";
  }
  std::printf("addition stopped after write -> customer (W whole, a absent, D damaged)\n%s", matrix.c_str());
}

}  // namespace
}  // namespace fd
