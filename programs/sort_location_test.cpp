// Sort files have one home, the current directory, whatever the data drive: a fresh
// sort is what every report that takes a sort file reads, and a file of that name under
// the data drive is never taken for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "programs/CLNTEDIT/clntedit.h"
#include "programs/KEYORDER/keyorder.h"
#include "programs/MONBILL/monbill.h"
#include "programs/OVERDUE/overdue.h"
#include "programs/PAYLOG/paylog.h"
#include "programs/ROSTER/roster.h"
#include "records/customer.h"
#include "records/open_items.h"
#include "testing/fixture.h"
#include "testing/ledger.h"

namespace fd {
namespace {

using testing::CustomerSpec;
using testing::Fixture;
using testing::Ledger;

CustomerSpec named(const std::string& name) {
  CustomerSpec c;
  c.name = name;
  c.address_1 = "1 ELM ST";
  c.city = "SPRINGFIELD";
  return c;
}

// Three customers with a charge and a payment in March 1991, their files under drive B
// (the item links stay in the current directory, as every program keeps them).
struct DriveB : Fixture {
  DriveB() {
    std::filesystem::create_directory(path("data"));
    drives['B'] = path("data");
    control({.drive = 'B'});
    Ledger ledger(*this);
    const char* names[] = {"", "ADAMS", "BAKER", "CARTER"};
    for (int n = 1; n <= 3; ++n) {
      customer(n, named(names[n]));
      ledger.post({.customer = n, .ticket = "T" + std::to_string(n), .date = "03/01/91", .amount = 5});
      ledger.post(
          {.customer = n, .ticket = "P" + std::to_string(n), .date = "03/05/91", .type = "P", .amount = 1});
    }
    for (const char* f : {customer_file_name, annex_file_name, aropen_file_name})
      std::filesystem::rename(path(f), path(std::string("data/") + f));
  }
};

TEST(SortLocation, TheSortIsWhatEveryReportReads) {
  DriveB data;
  // Sorted by name, CARTER alone; the default name.
  auto sorted = data.run(keyorder_main, "{Enter}1{Enter}CARTER{Enter}0{Enter}");
  EXPECT_EQ(sorted.chained_to(), "HUBMENU") << sorted.screen();
  EXPECT_EQ(data.file_bytes("CUSTOMER.SRT"), " 4 ,\"CARTER              \"\r\n");
  EXPECT_FALSE(data.file_exists("data/CUSTOMER.SRT"));
  // A stale sort under the data drive names BAKER alone.
  Ledger(data, "B:").sort_file("CUSTOMER.SRT", {{3, "BAKER"}});

  struct Reader {
    const char* program;
    ProgramEntry entry;
    const char* keys;  // the printer, a sort file by its default name
  };
  const Reader readers[] = {
      {"MONBILL", monbill_main,
       "N{Enter}N{Enter}03/15/91{Enter}P{Enter}N{Enter}N{Enter}Y{Enter}{Enter}1{Enter}3{Enter}"},
      {"OVERDUE", overdue_main, "03/15/91{Enter}P{Enter}Y{Enter}{Enter}{Enter}9999{Enter}S{Enter}"},
      {"PAYLOG", paylog_main, "P{Enter}03/15/91{Enter}Y{Enter}{Enter}{Enter}END{Enter}"},
      {"ROSTER", roster_main, "4{Enter}P{Enter}Y{Enter}{Enter}0{Enter}"},
      {"CLNTEDIT", clntedit_main, "2{Enter}P{Enter}N{Enter}Y{Enter}{Enter}0{Enter}"},
  };
  for (const Reader& r : readers) {
    auto run = data.run(r.entry, r.keys);
    EXPECT_EQ(run.chained_to(), "HUBMENU") << r.program << "\n" << run.screen();
    EXPECT_NE(run.printer.find("CARTER"), std::string::npos) << r.program << "\n" << run.printer;
    EXPECT_EQ(run.printer.find("BAKER"), std::string::npos) << r.program << "\n" << run.printer;
    EXPECT_EQ(run.printer.find("ADAMS"), std::string::npos) << r.program;
  }
}

}  // namespace
}  // namespace fd
