/*
 * Runs the close through its keyboard dialogue on made-up data and compares the data files byte
 * for byte. Small tests use two customers whose balances can be worked out by hand; larger ones
 * use a demo year and a completely full item file. The crash test first records a good close as a
 * reference, then repeats it with a fault at each write in turn and lets another program start on
 * what is left. Other tests check the warnings that send the user to the close. Tests that count
 * writes send the report to the screen or printer, or stop before it, so that a report file does
 * not add to the count.
 */
#include "programs/YEAREND/yearend.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "common/ageing.h"
#include "common/close_journal.h"
#include "common/dates.h"
#include "ledger/year_end.h"
#include "programs/CLNTEDIT/clntedit.h"
#include "programs/ITEMEDIT/itemedit.h"
#include "programs/OVERDUE/overdue.h"
#include "programs/PAYPOST/paypost.h"
#include "programs/TICKENT/tickent.h"
#include "programs/YEAREND/messages.h"
#include "records/customer.h"
#include "records/open_items.h"
#include "testing/faults.h"
#include "testing/fixture.h"
#include "testing/ledger.h"
#include "tools/makedemo/demo.h"

namespace fd {
namespace {

using testing::Fixture;
using testing::Ledger;

// Date, screen, dry run; the last Enter answers the wait at the end of the report.
constexpr const char* dry_run_keys = "113026{Enter}S{Enter}Y{Enter}{Enter}";
// Date, file and its name, no dry run, yes to the close; the last Enter leaves the closing
// message. A report to a file has no wait of its own.
constexpr const char* close_keys = "113026{Enter}F{Enter}CLOSE.TXT{Enter}N{Enter}Y{Enter}{Enter}";
// The report on the printer: the writes counted are the close's own.
constexpr const char* printed_close_keys = "113026{Enter}P{Enter}N{Enter}Y{Enter}{Enter}";

testing::CustomerSpec named(const std::string& name, double balance) {
  testing::CustomerSpec c;
  c.name = name;
  c.open_balance = balance;
  return c;
}

// Two customers: ADAMS settled in the spring and billed again in December, BAKER with a
// partly paid charge.
void two_customers(Fixture& data) {
  // Today must not be before the closing date the tests type, 11/30/26, or the date would be
  // refused.
  data.clock = {2026, 12, 31, 9, 0, 0};
  data.control();
  // The balances match the items posted below, so the close has nothing to correct: ADAMS 100 -
  // 100 + 80 = 80, BAKER 100 - 70 + 20 = 50.
  data.customer(1, named("ADAMS", 80));
  data.customer(2, named("BAKER", 50));
  Ledger ledger(data);
  ledger.post({.customer = 1, .ticket = "1001", .date = "01/10/26", .amount = 100});
  ledger.post({.customer = 2, .ticket = "2001", .date = "03/01/26", .amount = 100});
  // Payments are posted as positive amounts; type P makes them lower the balance.
  ledger.post({.customer = 1, .ticket = "51", .date = "02/05/26", .type = "P", .amount = 100});
  ledger.post({.customer = 2, .ticket = "61", .date = "06/01/26", .type = "P", .amount = 70});
  ledger.post({.customer = 2, .ticket = "2002", .date = "07/01/26", .amount = 20});
  ledger.post({.customer = 1, .ticket = "1002", .date = "12/05/26", .amount = 80});
}

// Tests pick files by their place here: 0 items, 1 links, 2 annex, 3 customer master.
const char* const data_files[] = {"AROPEN.QZD", "AROLINK.QZD", "CUSTANEX.QZD", "CUSTOMER.QZD"};

std::vector<std::string> files_of(const Fixture& data) {
  std::vector<std::string> out;
  // A missing file counts as empty text, so the lists can be compared whether or not it exists.
  for (const char* f : data_files) out.push_back(data.file_exists(f) ? data.file_bytes(f) : "");
  return out;
}

TEST(Yearend, ADryRunOrANoWritesNothing) {
  // Two ways to end without a close: a dry run, and a full report followed by N at the close
  // question.
  for (const char* keys : {dry_run_keys, "113026{Enter}S{Enter}N{Enter}{Enter}N{Enter}{Enter}"}) {
    Fixture data;
    two_customers(data);
    const auto before = files_of(data);
    WriteFaults counting = testing::count_writes();
    data.faults = &counting;
    const auto run = data.run(yearend_main, keys);
    EXPECT_EQ(run.chained_to(), "CAREMENU") << run.screen();
    EXPECT_EQ(files_of(data), before);
    // The text after << is evaluated only when the check fails, and then at least one write has
    // been recorded.
    EXPECT_EQ(counting.completed, 0) << counting.written.front();
    // Checked separately, because files_of looks at the four data files and would not notice a new
    // folder.
    EXPECT_FALSE(std::filesystem::exists(data.path("YEAREND")));
  }
}

TEST(Yearend, TheReportNamesWhatGoesAndWhatIsFolded) {
  Fixture data;
  two_customers(data);
  // No Enter follows the Y: a dry run to a file goes to the menu without waiting.
  const auto run = data.run(yearend_main, "113026{Enter}F{Enter}DRY.TXT{Enter}Y{Enter}");
  EXPECT_EQ(run.chained_to(), "CAREMENU") << run.screen();
  const std::string report = data.file_bytes("DRY.TXT");
  EXPECT_NE(report.find("YEAR-END CLOSE AT 11/30/26   DRY RUN - NOTHING WRITTEN"), std::string::npos)
      << report;
  // The January charge and the February payment of 100 cancel out, so two items go; the December
  // bill of 80 is after the closing date and is kept.
  EXPECT_NE(report.find("   1  ADAMS                    2      0                           1       80.00"),
            std::string::npos)
      << report;
  // Three items, 100 - 70 + 20, fold into one opening balance of 50 that takes the date of the
  // oldest charge.
  EXPECT_NE(report.find("   2  BAKER                    0      3       50.00  03/01/26     1       50.00"),
            std::string::npos)
      << report;
  // Six items become two: ADAMS keeps one bill and BAKER one opening balance.
  EXPECT_NE(report.find("ITEMS BEFORE 6   ITEMS AFTER 2   FREE PLACES 32763   CUSTOMERS CHANGED 2"),
            std::string::npos)
      << report;
}

TEST(Yearend, ACloseKeepsABackupAndTheBalancesAndIsDoneOnce) {
  Fixture data;
  two_customers(data);
  const auto before = files_of(data);
  const auto run = data.run(yearend_main, close_keys);
  EXPECT_EQ(run.chained_to(), "CAREMENU") << run.screen();
  EXPECT_TRUE(run.shows(yearend::closed("YEAREND\\261130"))) << run.screen();
  // The backup must equal the files as they were before the close, byte for byte, including those
  // the close did not change.
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(data.file_bytes(std::string("YEAREND/261130/") + data_files[i]), before[i]) << data_files[i];
  EXPECT_FALSE(data.file_exists(close_journal_name));
  EXPECT_FALSE(data.file_exists("AROPEN.NEW"));
  Ledger ledger(data);
  // Record 1 is the header, so two items fill records 2 and 3 and the next free one is 4.
  EXPECT_EQ(ledger.next_item_record(), 4);
  // Ticket fields are eight characters wide, so the expected texts are padded with blanks.
  EXPECT_EQ(item::ticket.get(ledger.item_bytes(2)), "BALFWD  ");
  EXPECT_EQ(item::ticket.get(ledger.item_bytes(3)), "1002    ");
  // The links have to follow the moved items: customer 1 now points to record 3 and customer 2 to
  // record 2.
  EXPECT_EQ(ledger.links_of(1).item_slots[1], 3);
  EXPECT_EQ(ledger.links_of(2).item_slots[1], 2);
  EXPECT_EQ(files_of(data)[3], before[3]);
  EXPECT_EQ(files_of(data)[2], before[2]);  // the balances were right

  // The same date again: nothing to close, nothing written.
  const auto after = files_of(data);
  WriteFaults counting = testing::count_writes();
  data.faults = &counting;
  const auto again = data.run(yearend_main, close_keys);
  // The backup folder exists by now, yet this message comes first because the plan is checked
  // before the folder.
  EXPECT_TRUE(again.shows(yearend::nothing_to_close("11/30/26"))) << again.screen();
  EXPECT_EQ(counting.completed, 0);
  EXPECT_EQ(files_of(data), after);
}

TEST(Yearend, RefusedDatesAndNames) {
  Fixture data;
  two_customers(data);
  // A date after today, then an impossible one, then a list file named like a data file.
  const auto run = data.run(yearend_main, "010127{Enter}023026{Enter}113026{Enter}F{Enter}AROPEN.QZD{Enter}");
  EXPECT_TRUE(run.keys_ran_out());
  EXPECT_TRUE(run.shows(yearend::bad_name)) << run.screen();
  // A run of its own that stops right at the refusal, since in the run above later prompts
  // replaced this message.
  const auto later = data.run(yearend_main, "010127{Enter}");
  EXPECT_TRUE(later.shows(yearend::later_than_today)) << later.screen();
}

TEST(Yearend, AFolderThatHoldsACloseIsRefused) {
  Fixture data;
  two_customers(data);
  std::filesystem::create_directories(data.path("YEAREND/261130"));
  // Both files are needed: a folder without the customer master counts as an unfinished backup.
  // The item text also has to differ from the present file, or the folder would be taken for a try
  // that never got through.
  data.write_file("YEAREND/261130/AROPEN.QZD", "an older close");
  data.write_file("YEAREND/261130/CUSTOMER.QZD", "its customers");
  const auto before = files_of(data);
  const auto run = data.run(yearend_main, close_keys);
  EXPECT_TRUE(run.shows(yearend::folder_holds_close("YEAREND\\261130"))) << run.screen();
  EXPECT_EQ(files_of(data), before);
}

bool shown(const testing::RunResult& run, const std::string& note) {
  return run.showed_while_held(note);
}

// The entry programs say at start that the item file is nearly full; the customer
// screen, that the shown customer's link record is.
TEST(YearendNotes, TheEntryProgramsWarnBeforeTheFileIsFull) {
  for (ProgramEntry entry : {tickent_main, paypost_main, itemedit_main}) {
    // One count on each side of the step: 30474 records must bring up the 93% text, 29489 must
    // not.
    for (int records : {29489, 30474}) {
      Fixture data;
      data.control();
      data.customer(1, named("ADAMS", 0));
      Ledger(data).item_file_of(records);
      // With no keys at all, the warning has to come from the start of the program.
      const auto run = data.run(entry, "");
      EXPECT_EQ(shown(run, "ITEM FILE 93% FULL - RUN THE YEAR-END CLOSE"), records == 30474) << run.screen();
    }
  }
  // The customer has 256 slots in two halves of 128. With 241 used, 15 are left and the note must
  // appear; with 240 used, 16 are left and it must not.
  for (int used : {240, 241}) {
    Fixture data;
    data.control();
    data.customer(1, named("ADAMS", 0));
    testing::LinkSlots slots;
    // Fills the first half, then the second: 241 gives 128 and 113. All the slots name record 2,
    // as only their number matters here.
    for (int k = 0; k < used; ++k) (k < 128 ? slots.first : slots.second).push_back(2);
    Ledger(data).link_record(1, slots);
    const auto run = data.run(clntedit_main, "1{Enter}#1{Enter}");
    EXPECT_EQ(shown(run, "ONLY 15 ITEM SLOTS LEFT FOR THIS CUSTOMER - RUN THE YEAR-END CLOSE"), used == 241)
        << run.screen();
  }
}

// Each customer's items as the ageing run takes them, aged at 12/31/26.
std::vector<ageing::AgedCustomer> aged_customers(const Fixture& data) {
  const std::string items = data.file_bytes(aropen_file_name), links = data.file_bytes(arolink_file_name);
  // One more than the number of whole records in the file, the header included.
  const int next_item = static_cast<int>(items.size() / item::record_length) + 1;
  std::vector<ageing::AgedCustomer> out;
  // Starts at the second link record, because customer 1 has record 2.
  for (std::size_t at = item_link::record_length; at + item_link::record_length <= links.size();
       at += item_link::record_length) {
    const int r = static_cast<int>(at / item_link::record_length) + 1;
    std::vector<std::string> own, dates;
    for (int i :
         listed_items(read_links(std::string_view(links).substr(at, item_link::record_length)), next_item)) {
      std::string it =
          items.substr(static_cast<std::size_t>(i - 1) * item::record_length, item::record_length);
      // Deleted items must not count, or the totals before and after the close could not be
      // compared.
      if (is_deleted(it, r)) continue;
      dates.push_back(normalised_date(item::item_date.get(it)));
      own.push_back(std::move(it));
    }
    // Adds an entry even for a customer with no items, so the same index means the same customer
    // before and after.
    out.push_back(ageing::age_customer(own, dates, 12, 31, 26));
  }
  return out;
}

// A year of the 2,000-customer demo fills the item file; a close at the end of November
// frees at least half of it and leaves every balance and the ageing's totals to the cent.
TEST(YearendDemo, ACloseOfTheDemoYearFreesHalfTheFileAndKeepsEveryTotal) {
  Fixture data;
  data.clock = {2026, 12, 31, 9, 0, 0};
  makedemo::DemoOptions options;
  options.customers = 2000;
  // The same day as the clock above, so the demo year ends on the program's today.
  options.today = {2026, 12, 31};
  for (const makedemo::DemoFile& f : makedemo::demo_files(options)) data.write_file(f.name, f.bytes);
  const int before_items = year_end::items_in_use(data.file_bytes(aropen_file_name).size());
  const auto before = aged_customers(data);
  const auto run = data.run(yearend_main, printed_close_keys);
  ASSERT_TRUE(run.shows(yearend::closed("YEAREND\\261130"))) << run.screen();
  const int after_items = year_end::items_in_use(data.file_bytes(aropen_file_name).size());
  // Multiplied rather than halved, so that an odd count is not rounded in the test's favour.
  EXPECT_LE(after_items * 2, before_items) << before_items << " items before";
  const auto after = aged_customers(data);
  // Has to stop the test on a mismatch, as the loop below reads both lists by one index.
  ASSERT_EQ(before.size(), after.size());
  double grand_before = 0, grand_after = 0;
  int younger = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_DOUBLE_EQ(before[i].total, after[i].total) << "customer " << i + 1;
    grand_before += before[i].total;
    grand_after += after[i].total;
    // The ageing sets a credit that finds nothing older open against the newest
    // column; folded, that credit has paid the oldest charges, so columns can move.
    double older_before = 0, older_after = 0;
    bool moved = false;
    // Adds up from the oldest column towards the newer ones. If 40.00 stood in columns 3 and 4
    // before and 25.00 after, money has moved to a younger column. Stopping at 2 also keeps the
    // unsigned counter from passing zero.
    for (std::size_t c = 4; c >= 2; --c) {
      older_before += before[i].settled.buckets[c];
      older_after += after[i].settled.buckets[c];
      moved = moved || std::llround(older_after * 100) < std::llround(older_before * 100);
    }
    younger += moved ? 1 : 0;
  }
  // The number of moved customers is printed for information and not checked, because such moves
  // are expected.
  std::printf("items %d -> %d; customers with money in a younger column after the close: %d\n", before_items,
              after_items, younger);
  // Compared in whole cents, so tiny rounding differences from adding thousands of amounts do not
  // matter.
  EXPECT_EQ(std::llround(grand_before * 100), std::llround(grand_after * 100));
  // The report went to the printer, the folded customers with their opening balance.
  EXPECT_NE(run.printer.find("BACKUP FOLDER YEAREND\\261130"), std::string::npos);
}

// A full item file: 126 customers of 250 items each (most of them settled) and loads
// to the last record.
void full_file(Fixture& data) {
  data.clock = {2026, 12, 31, 9, 0, 0};
  data.control();
  // The next free record lies one past the last, which marks the file as full.
  std::string items = testing::item_header_bytes({.next_item = item::last_record + 1, .prices = {}});
  // Indexed by customer number, so 127 places serve customers 1 to 126 and place 0 stays empty.
  std::vector<testing::LinkSlots> slots(127);
  int r = 2;
  auto add = [&](const testing::ItemSpec& it) {
    // This record gets a removed item and no link to it, which keeps every later item at its right
    // place in the file.
    if (r == item::unreachable_record) {
      items += removed_item(new_item_record());
      ++r;
    }
    items += testing::item_record_bytes(it);
    // Only items given by customer number take a slot. The loads name a customer record instead
    // and fill the file without using up slots.
    if (it.customer > 0 && it.customer_rec < 0) {
      auto& l = slots[static_cast<std::size_t>(it.customer)];
      (l.first.size() < 128 ? l.first : l.second).push_back(r);
    }
    ++r;
  };
  // The balance of 25 comes from the items: 125 charges of 40 make 5000, and 124 payments of 40
  // plus one of 15 make 4975.
  for (int c = 1; c <= 126; ++c) data.customer(c, named("CUSTOMER " + std::to_string(c), 25));
  for (int k = 0; k < 125; ++k)
    for (int c = 1; c <= 126; ++c) {
      char date[9];
      // Stays within the closing date: k runs from 0 to 124, which gives 01/01/26 up to 11/09/26.
      std::snprintf(date, sizeof date, "%02d/%02d/26", 1 + k / 12, 1 + k % 12 * 2);
      add({.customer = c, .ticket = "T", .date = date, .amount = 40});
      add({.customer = c, .ticket = "P", .date = date, .type = "P", .amount = k == 124 ? 15.0 : 40.0});
    }
  while (r <= item::last_record) add({.customer_rec = 5, .date = "12/20/26", .type = "L", .amount = 1});
  data.write_file("AROPEN.QZD", items);
  // An empty record comes first because customer 1 has link record 2.
  std::string links = empty_link_record();
  for (int c = 1; c <= 126; ++c) links += testing::link_record_bytes(slots[static_cast<std::size_t>(c)]);
  data.write_file("AROLINK.QZD", links);
}

// Write by write: the process stops, the write fails, the disk fills. The next program
// to start (the ageing run here) finds the data as it was or as the close leaves it.
TEST(YearendCrash, EveryWriteOfACloseLeavesTheDataBeforeOrAfter) {
  // The reference run supplies three things for the loop: the files before, the files after, and
  // the list of writes to break.
  Fixture ref;
  full_file(ref);
  const auto before = files_of(ref);
  WriteFaults counting = testing::count_writes();
  ref.faults = &counting;
  const auto done = ref.run(yearend_main, printed_close_keys);
  ASSERT_TRUE(done.shows(yearend::closed("YEAREND\\261130"))) << done.screen();
  const auto after = files_of(ref);
  // If both states were equal, the loop below could not tell an old result from a new one.
  ASSERT_NE(before, after);
  EXPECT_LT(after[0].size(), before[0].size() / 2);
  std::string matrix;
  // Writes are counted from 1, while their names are stored from 0, hence k - 1 below.
  for (long k = 1; k <= counting.completed; ++k) {
    std::string row =
        std::to_string(k) + " " +
        std::filesystem::path(counting.written[static_cast<std::size_t>(k - 1)]).filename().string() + ":";
    for (int fault = 0; fault < 3; ++fault) {
      SCOPED_TRACE("write " + std::to_string(k) + " fault " + std::to_string(fault));
      // Fresh data for each write and fault, so that no case inherits leftovers from another.
      Fixture data;
      data.clock = ref.clock;
      data.control();
      for (std::size_t i = 0; i < 4; ++i) data.write_file(data_files[i], before[i]);
      // Fault 0 stops the process after write k; 1 fails the write with an I/O error; 2 fails it
      // as on a full disk.
      WriteFaults plan = fault == 0   ? testing::crash_after(k)
                         : fault == 1 ? testing::fail_write(k, EIO, false)
                                      : testing::fail_write(k, ENOSPC, true);
      data.faults = &plan;
      const auto r = data.run(yearend_main, printed_close_keys);
      // The faults are lifted so that the next program can finish or drop the close on a working
      // disk.
      data.faults = nullptr;
      // A stopped process counts as crashed; a failed write has to end the program with a fatal
      // error and not pass unnoticed.
      EXPECT_TRUE(fault == 0 ? r.crashed : r.fatal()) << r.screen();
      const auto next = data.run(overdue_main, "{Esc}");
      const auto now = files_of(data);
      // All four files are compared together, so a mix of old and new ones matches neither state
      // and gives D.
      const char s = now == before ? 'o' : now == after ? 'n' : 'D';
      EXPECT_NE(s, 'D');
      // Whichever state was reached, the journal must be gone, or a later start would take up the
      // renames again.
      EXPECT_FALSE(data.file_exists(close_journal_name));
      row += std::string(" ") + s;
    }
    matrix += row + "\n";
  }
  std::printf("write -> data after a stop, a failed write, a full disk there (o before, n after)\n%s",
              matrix.c_str());
}

}  // namespace
}  // namespace fd
