// Files rewritten whole under a stop at every write: for each run that rewrites a file
// (the two link rebuilds, the sort in one pass and in several, the merge, the statement
// messages), the process dies right after its k-th write, or write k fails (EIO), or the
// disk is full from write k on. Each rewritten file must then hold its old bytes or its
// new ones, never a part; a failure says which file was not written; and a work file a
// stopped run left behind is taken over by the next run.
//
// Then the readers of a sort file whose last line was cut: each refuses it in words
// instead of walking part of the list.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/file_replace.h"
#include "outside/JOINCLT/joinclt.h"
#include "platform/failure.h"
#include "programs/CLNTEDIT/clntedit.h"
#include "programs/KEYORDER/keyorder.h"
#include "programs/MONBILL/monbill.h"
#include "programs/NAMEIDX/nameidx.h"
#include "programs/OVERDUE/overdue.h"
#include "programs/PAYLOG/paylog.h"
#include "programs/ROSTER/roster.h"
#include "programs/STREETIX/streetix.h"
#include "records/customer.h"
#include "records/links.h"
#include "records/sort_files.h"
#include "testing/faults.h"
#include "testing/fixture.h"
#include "testing/ledger.h"

namespace fd {
namespace {

using testing::CustomerSpec;
using testing::Fixture;
using testing::Ledger;
using testing::RunResult;

CustomerSpec person(const std::string& name, const std::string& address = "") {
  CustomerSpec c;
  c.name = name;
  c.address_1 = address;
  return c;
}

// Names that sort otherwise than their numbers, so a new sort or link differs from the old.
void three_customers(Fixture& data) {
  data.control();
  data.customer(1, person("CHARLIE", "9 ASH ST"));
  data.customer(2, person("ALPHA", "1 OAK ST"));
  data.customer(3, person("BRAVO", "5 ELM ST"));
}

// More customers than one pass of the sort holds (3000 keys).
void many_customers(Fixture& data) {
  data.control();
  const int count = 3100;
  std::string master = customer_header_record(count + 2), annex = new_annex_record();
  for (int n = 1; n <= count; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "N%05d", (n * 7919) % 100000);
    master += testing::customer_record_bytes(person(name));
    annex += testing::annex_record_bytes(person(name));
  }
  data.write_file(customer_file_name, master);
  data.write_file(annex_file_name, annex);
}

const std::string old_sort = sort_entry_line(2, "OLD") + sort_entry_line(3, "OLD");

struct RewriteCase {
  const char* what;
  ProgramEntry entry;
  std::function<void(Fixture&)> setup;  // the old files included
  std::string keys;
  std::string ends_in;  // where a run without faults chains
  // The files the run rewrites whole (paths in the fixture), with the name a failure
  // message gives each.
  std::vector<std::pair<std::string, std::string>> files;
};

std::vector<RewriteCase> rewrites() {
  const std::string sort_by_name = "{Enter}1{Enter}{Enter}0{Enter}";
  return {
      {"NAMEIDX",
       nameidx_main,
       [](Fixture& data) {
         std::filesystem::create_directory(data.path("data"));
         data.drives['B'] = data.path("data");
         data.control({.drive = 'B'});
         data.write_file("data/CUSTOMER.QZD", customer_header_record(4) +
                                                  testing::customer_record_bytes(person("CHARLIE")) +
                                                  testing::customer_record_bytes(person("ALPHA")));
         data.write_file("data/CUSNAME.QZD",
                         link_header(LinkKind::Name, 3) + link_entry(LinkKind::Name, "OLD", 2));
       },
       "",
       "CAREMENU",
       {{"data/CUSNAME.QZD", "B:CUSNAME.QZD"}}},
      {"STREETIX",
       streetix_main,
       [](Fixture& data) {
         three_customers(data);
         data.write_file(cusaddr_file_name,
                         link_header(LinkKind::Name, 3) + link_entry(LinkKind::Name, "OLD", 2));
       },
       "",
       "CAREMENU",
       {{cusaddr_file_name, cusaddr_file_name}}},
      {"KEYORDER one pass",
       keyorder_main,
       [&](Fixture& data) {
         three_customers(data);
         data.write_file("CUSTOMER.SRT", old_sort);
       },
       sort_by_name,
       "HUBMENU",
       {{"CUSTOMER.SRT", "CUSTOMER.SRT"}}},
      {"KEYORDER passes",
       keyorder_main,
       [&](Fixture& data) {
         many_customers(data);
         data.write_file("CUSTOMER.SRT", old_sort);
         data.write_file("CUSTOMER.S01", old_sort);  // left by an earlier sort
       },
       sort_by_name,
       "JOINCLT",
       {{"CUSTOMER.SRT", "CUSTOMER.SRT"},
        {"CUSTOMER.S01", "CUSTOMER.S01"},
        {"CUSTOMER.S02", "CUSTOMER.S02"},
        {merge_control_file_name, merge_control_file_name}}},
      {"JOINCLT",
       joinclt_main,
       [&](Fixture& data) {
         three_customers(data);
         data.write_file("CUSTOMER.SRT", old_sort);
         data.write_file(merge_control_file_name, "CUSTOMER\r\n 2\r\n");
         data.write_file("CUSTOMER.S01", sort_entry_line(3, "ALPHA") + sort_entry_line(2, "CHARLIE"));
         data.write_file("CUSTOMER.S02", sort_entry_line(4, "BRAVO"));
       },
       "",
       "HUBMENU",
       {{"CUSTOMER.SRT", "CUSTOMER.SRT"}}},
      {"MONBILL messages",
       monbill_main,
       [](Fixture& data) {
         three_customers(data);
         MessageLines old;
         for (auto& message : old)
           for (auto& line : message) line = "OLD";
         Ledger(data).messages(old);
       },
       "Y{Enter}NEW "
       "SALES{Enter}{Enter}{Enter}N{Enter}03/15/91{Enter}P{Enter}N{Enter}N{Enter}N{Enter}1{Enter}1{Enter}",
       "HUBMENU",
       {{stmess_file_name, stmess_file_name}}},
  };
}

// A file's state: its bytes, or none.
using State = std::optional<std::string>;
State state_of(const Fixture& data, const std::string& path) {
  if (!data.file_exists(path)) return std::nullopt;
  return data.file_bytes(path);
}

// Work files of replaced files ("<name>.new") anywhere in the fixture.
std::vector<std::string> work_files_left(const Fixture& data) {
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::recursive_directory_iterator(data.dir()))
    if (e.path().extension() == ".new") left.push_back(e.path().filename().string());
  return left;
}

TEST(RewriteCrash, EveryRewrittenFileIsOldOrNewAtEveryWrite) {
  std::string matrix;
  for (const RewriteCase& c : rewrites()) {
    SCOPED_TRACE(c.what);
    Fixture ref;
    c.setup(ref);
    std::vector<State> before, after;
    for (const auto& f : c.files) before.push_back(state_of(ref, f.first));
    WriteFaults counting = testing::count_writes();
    ref.faults = &counting;
    const RunResult r = ref.run(c.entry, c.keys);
    ASSERT_EQ(r.chained_to(), c.ends_in) << r.screen();
    for (const auto& f : c.files) after.push_back(state_of(ref, f.first));
    ASSERT_NE(before, after) << "the run must change the files it rewrites";

    std::string row = std::string(c.what) + ":";
    for (long k = 1; k <= counting.completed; ++k) {
      const std::string& written = counting.written[static_cast<std::size_t>(k - 1)];
      SCOPED_TRACE("write " + std::to_string(k) + " (" + written + ")");
      // The rewritten file write k belongs to (its work file or its rename), if any.
      const std::pair<std::string, std::string>* own = nullptr;
      for (const auto& f : c.files)
        if (written == ref.path(f.first) || written == ref.path(f.first) + ".new") own = &f;
      row += " " + std::to_string(k);
      for (int fault = 0; fault < 3; ++fault) {
        // 0: the process dies after write k; 1: write k fails (EIO); 2: the disk is full from write k on.
        Fixture data;
        c.setup(data);
        WriteFaults plan = fault == 0   ? testing::crash_after(k)
                           : fault == 1 ? testing::fail_write(k, EIO, false)
                                        : testing::fail_write(k, ENOSPC, true);
        data.faults = &plan;
        const RunResult cr = data.run(c.entry, c.keys);
        data.faults = nullptr;  // the next run is a new process
        std::string states;
        for (std::size_t i = 0; i < c.files.size(); ++i) {
          const State now = state_of(data, c.files[i].first);
          const char s = now == before[i] ? 'o' : now == after[i] ? 'n' : 'D';
          EXPECT_NE(s, 'D') << c.files[i].first << " is neither old nor new (fault " << fault << ")";
          states += s;
        }
        if (fault == 0) {
          EXPECT_TRUE(cr.crashed);
          row += states;
          // A work file left by the stop is the next run's to overwrite: it ends as a run
          // without faults does.
          if (!work_files_left(data).empty()) {
            const RunResult again = data.run(c.entry, c.keys);
            EXPECT_EQ(again.chained_to(), c.ends_in) << again.screen();
            for (std::size_t i = 0; i < c.files.size(); ++i)
              EXPECT_EQ(state_of(data, c.files[i].first), after[i])
                  << c.files[i].first << " after the next run";
            EXPECT_EQ(work_files_left(data), std::vector<std::string>{});
          }
        } else {
          EXPECT_TRUE(cr.fatal()) << cr.screen();
          EXPECT_EQ(work_files_left(data), std::vector<std::string>{});
          if (own) {
            const int number = fault == 2 ? failure::disk_full : failure::device_io_error;
            EXPECT_TRUE(cr.shows(not_replaced_message(own->second, number))) << cr.screen();
            EXPECT_EQ(state_of(data, own->first), before[static_cast<std::size_t>(own - c.files.data())]);
          }
        }
      }
    }
    matrix += row + "\n";
  }
  std::printf("write -> each rewritten file after a stop there (o old, n new)\n%s", matrix.c_str());
}

// A sort file whose last line was cut, as a full disk left it under the old writer: two
// whole lines and part of a third.
void cut_sort_file(Fixture& data) {
  data.control();
  Ledger ledger(data);
  const char* names[] = {"ALPHA", "BRAVO", "CHARLIE"};
  for (int n = 1; n <= 3; ++n) {
    data.customer(n, person(names[n - 1], "1 OAK ST"));
    ledger.post({.customer = n, .ticket = "10" + std::to_string(n), .date = "03/01/91", .amount = 100});
    ledger.post(
        {.customer = n, .ticket = "20" + std::to_string(n), .date = "03/05/91", .type = "P", .amount = 10});
  }
  data.write_file("CUSTOMER.SRT", sort_entry_line(4, "CHARLIE") + sort_entry_line(3, "BRAVO") + " 2 ,\"ALP");
}

TEST(RewriteCrash, EveryReaderRefusesASortFileCutInItsLastLine) {
  struct Reader {
    const char* program;
    ProgramEntry entry;
    std::string keys;  // up to the default sort file
  };
  const Reader readers[] = {
      {"OVERDUE", overdue_main, "03/15/91{Enter}P{Enter}Y{Enter}{Enter}"},
      {"MONBILL", monbill_main, "N{Enter}N{Enter}03/15/91{Enter}P{Enter}N{Enter}N{Enter}Y{Enter}{Enter}"},
      {"ROSTER", roster_main, "4{Enter}P{Enter}Y{Enter}{Enter}"},
      {"PAYLOG", paylog_main, "P{Enter}03/15/91{Enter}Y{Enter}{Enter}"},
      {"CLNTEDIT", clntedit_main, "2{Enter}P{Enter}N{Enter}Y{Enter}{Enter}"},
  };
  const std::string refusal = sort_file_cut_message("CUSTOMER.SRT");
  for (const Reader& r : readers) {
    SCOPED_TRACE(r.program);
    Fixture data;
    cut_sort_file(data);
    const RunResult run = data.run(r.entry, r.keys);
    EXPECT_TRUE(run.shows(refusal)) << run.screen();
    // The reports ask for the sort file again; the listing waits for Enter, then its menu.
    EXPECT_TRUE(run.keys_ran_out());
    for (const char* name : {"ALPHA", "BRAVO", "CHARLIE"})
      EXPECT_EQ(run.printer.find(name), std::string::npos);
  }
}

}  // namespace
}  // namespace fd
