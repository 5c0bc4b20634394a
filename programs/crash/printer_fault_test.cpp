// A printer that fails in the middle of a report: the printer dialog, and after Enter
// the report goes on from where it stopped, so that the paper holds every line once,
// byte for byte what a run without faults prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <functional>
#include <string>
#include <vector>

#include "programs/MONBILL/monbill.h"
#include "programs/OVERDUE/overdue.h"
#include "records/customer.h"
#include "records/open_items.h"
#include "records/sort_files.h"
#include "testing/fixture.h"
#include "testing/ledger.h"

namespace fd {
namespace {

using testing::CustomerSpec;
using testing::Fixture;
using testing::Ledger;
using testing::RunResult;

const char* const printer_dialog = "*** THERE IS A PROBLEM WITH YOUR PRINTER,PLEASE FIX AND PRESS ENTER";

CustomerSpec person(const std::string& name) {
  CustomerSpec c;
  c.name = name;
  c.address_1 = "1 ELM ST";
  c.city = "SPRINGFIELD";
  c.state = "NY";
  c.zip = "12345";
  return c;
}

// Customers with twelve charges and payments each over three months. The item and link
// files are built whole and written once each: a record-by-record build of hundreds of
// customers would spend its time syncing.
void ledger_of(Fixture& data, int customers) {
  data.control();
  const char* names[] = {"ADAMS", "BAKER", "CLARK"};
  constexpr int per_customer = 12;
  std::string items = testing::item_header_bytes({.next_item = customers * per_customer + 2, .prices = {}});
  std::string links(item_link::record_length, '\0');
  int record = 2;
  for (int c = 1; c <= customers; ++c) {
    data.customer(c, person(std::string(names[c % 3]) + " " + std::to_string(c)));
    testing::LinkSlots slots;
    for (int i = 0; i < per_customer; ++i) {
      const std::string date = "0" + std::to_string(1 + i % 3) + "/" + std::to_string(10 + i) + "/91";
      items += testing::item_record_bytes({.customer = c, .ticket = std::to_string(1000 * c + i), .date = date,
                                           .type = i % 4 == 3 ? "P" : "I", .amount = 10.0 * (i + c)});
      slots.first.push_back(record++);
    }
    links += testing::link_record_bytes(slots);
  }
  data.write_file(aropen_file_name, items);
  data.write_file(arolink_file_name, links);
  MessageLines m;
  const char* lines[] = {"SALES", "CURRENT", "THIRTY", "SIXTY", "NINETY"};
  for (std::size_t i = 0; i < 5; ++i)
    for (std::size_t j = 0; j < 3; ++j) m[i][j] = std::string(lines[i]) + " " + std::to_string(j + 1);
  Ledger(data).messages(m);
}

// The files of a data directory, and the same put into another.
std::map<std::string, std::string> files_of(const Fixture& data) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(data.dir())) {
    std::ifstream in(e.path(), std::ios::binary);
    out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return out;
}
void copy_in(Fixture& data, const std::map<std::string, std::string>& files) {
  for (const auto& [name, bytes] : files) data.write_file(name, bytes);
}

struct Report {
  const char* what;
  ProgramEntry entry;
  int customers;  // both runs send their paper in 64 KiB pieces: enough for several
  std::string keys;  // every answer; the report then prints without reading another key
};

const Report reports[] = {
    {"OVERDUE detail", overdue_main, 250, "03/31/91{Enter}P{Enter}N{Enter}{Enter}9999{Enter}D{Enter}"},
    {"MONBILL statements", monbill_main, 250,
     "N{Enter}N{Enter}03/31/91{Enter}P{Enter}N{Enter}N{Enter}N{Enter}1{Enter}250{Enter}"},
};

TEST(PrinterFault, TheReportGoesOnAfterTheDialogWithNoLineLostOrDoubled) {
  for (const Report& r : reports) {
    SCOPED_TRACE(r.what);
    Fixture ref;
    ledger_of(ref, r.customers);
    const std::map<std::string, std::string> start = files_of(ref);
    const RunResult clean = ref.run(r.entry, r.keys);
    ASSERT_EQ(clean.chained_to(), "HUBMENU") << clean.screen();
    ASSERT_GT(clean.printer.size(), 2000u) << clean.printer;

    // The fault starts at each write of the clean run in turn.
    ASSERT_GT(clean.printer_writes.size(), 3u) << clean.printer.size() << " bytes";
    for (std::size_t after : clean.printer_writes) {
      for (int failures : {1, 3}) {
        SCOPED_TRACE("fault after " + std::to_string(after) + " bytes, " + std::to_string(failures) + " writes");
        Fixture data;
        copy_in(data, start);
        data.printer_failures = failures;
        data.printer_failures_after = after;
        // Stopped at the dialog with nobody to answer it: the run failed, its printing
        // lost, and what is on paper is the report so far.
        const RunResult stopped = data.run(r.entry, r.keys);
        EXPECT_TRUE(stopped.fatal()) << stopped.screen();
        ASSERT_EQ(stopped.reports.size(), 1u);
        EXPECT_EQ(stopped.reports[0].find("the printing was lost: printer off line"), 0u) << stopped.reports[0];
        EXPECT_TRUE(stopped.shows(printer_dialog)) << stopped.screen();
        EXPECT_EQ(clean.printer.rfind(stopped.printer, 0), 0u) << "not a beginning of the report";

        // One Enter for each failed write: the report ends as the clean run did.
        std::string keys = r.keys;
        for (int i = 0; i < failures; ++i) keys += "{Enter}";
        Fixture again;
        copy_in(again, start);
        again.printer_failures = failures;
        again.printer_failures_after = after;
        const RunResult done = again.run(r.entry, keys);
        EXPECT_EQ(done.chained_to(), "HUBMENU") << done.screen();
        EXPECT_EQ(done.keys_left, 0u);
        EXPECT_TRUE(done.printer == clean.printer) << "printed " << done.printer.size() << " bytes, not "
                                                   << clean.printer.size();
        EXPECT_EQ(again.file_bytes(annex_file_name), ref.file_bytes(annex_file_name));
      }
    }
  }
}

// The printer takes the whole run and loses it at its end (a command that fails, a PDF
// that cannot be written): the dialog comes before the chain, and after Enter the run's
// printing is ended again. With no key left the run fails and says so.
TEST(PrinterFault, AJobLostAtTheEndShowsTheDialogBeforeTheChain) {
  struct Case {
    const char* what;
    ProgramEntry entry;
    std::string keys;
    std::string chain;  // after the Enter
    std::string printed;
  };
  const Case cases[] = {
      {"OVERDUE summary", overdue_main, "03/31/91{Enter}P{Enter}N{Enter}{Enter}9999{Enter}S{Enter}", "HUBMENU", "AGED ACCOUNTS"},
      // The menu started during the run takes over: the run ends without a chain.
      {"OVERDUE with the menu", overdue_main, "03/31/91{Enter}P{Enter}N{Enter}{Enter}9999{Enter}S{Enter}{Hit}", "", "AGED ACCOUNTS"},
      {"MONBILL statements", monbill_main,
       "N{Enter}N{Enter}03/31/91{Enter}P{Enter}N{Enter}N{Enter}N{Enter}1{Enter}3{Enter}", "HUBMENU", "SALES 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture data;
    ledger_of(data, 3);
    data.printer_finish_failures = 2;
    const RunResult unanswered = data.run(c.entry, c.keys + "{Enter}");
    EXPECT_TRUE(unanswered.shows(printer_dialog)) << unanswered.screen();
    EXPECT_TRUE(unanswered.fatal()) << unanswered.screen();
    EXPECT_EQ(unanswered.chained_to(), "");
    EXPECT_EQ(unanswered.reports,
              std::vector<std::string>{"the printing was lost: printer: the job was not printed"});

    const RunResult answered = data.run(c.entry, c.keys + "{Enter}{Enter}");
    EXPECT_EQ(answered.status, 0) << answered.screen();
    EXPECT_EQ(answered.chained_to(), c.chain);
    EXPECT_TRUE(answered.reports.empty());
    EXPECT_NE(answered.printer.find(c.printed), std::string::npos);
  }
}

}  // namespace
}  // namespace fd
