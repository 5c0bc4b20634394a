#include "programs/NAMEIDX/nameidx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "common/frame.h"
#include "lookup/namrtn.h"
#include "records/customer.h"
#include "records/links.h"
#include "testing/fixture.h"

namespace fd {
namespace {

using testing::CustomerSpec;
using testing::Fixture;
using testing::RunResult;

std::string entry(const std::string& name, int rec) {
  return link_entry(LinkKind::Name, name, rec);
}
std::string header(int next) {
  return link_header(LinkKind::Name, next);
}

void add_customer(const Fixture& data, int number, const std::string& name) {
  CustomerSpec c;
  c.name = name;
  data.customer(number, c);
}

// The first work file whose boundary lies above the name's first byte.
int reference_work_file(char first) {
  const std::string bounds = "CFILORUX~";
  for (int k = 0; k < 9; ++k)
    if (static_cast<unsigned char>(bounds[static_cast<std::size_t>(k)]) > static_cast<unsigned char>(first))
      return k + 1;
  return 9;
}

// The rebuild as the utility once did it: each name sorted into its work file on disk,
// one record moved per comparison, then the work files copied in order.
void reference_rebuild(const std::string& dir) {
  PosixFileSystem fs(dir);
  DataFile master(fs, customer_file_name, customer::record_length);
  const int last = static_cast<int>(master.length() / customer::record_length);
  std::vector<std::unique_ptr<DataFile>> work;
  for (int k = 1; k <= 9; ++k)
    work.push_back(
        std::make_unique<DataFile>(fs, "REF" + std::to_string(k) + ".TMP", name_link::record_length));
  for (int r = 2; r <= last; ++r) {
    master.read(r);
    const std::string name = customer::client_name.get(master.buffer());
    DataFile& w = *work[static_cast<std::size_t>(reference_work_file(name[0]) - 1)];
    const int n = w.records() + 1;
    int j = n - 1;
    for (; j >= 1; --j) {
      w.read(j);
      if (compare_link_keys(LinkKind::Name, name_link::key.get(w.buffer()), name) <= 0) break;
      w.write(j + 1);
    }
    w.write(j + 1, entry(name, r));
  }
  DataFile link(fs, "REFNAME.QZD", name_link::record_length);
  link.write(1, header(1));
  int next = 2;
  for (auto& w : work)
    for (int j = 1; j <= w->records(); ++j) {
      w->read(j);
      link.write(next++, w->buffer());
    }
  link.read(1);
  name_link::record.set(link.buffer(), next);
  link.write(1);
}

class Nameidx : public ::testing::Test {
 protected:
  void SetUp() override { data.control(); }
  RunResult run() { return data.run(nameidx_main, ""); }
  std::string work(int k) const { return data.file_bytes(std::to_string(k) + "NAME.TMP"); }
  Fixture data;
};

TEST_F(Nameidx, UpperCaseSortsBeforeLowerCaseAcrossTheWorkFiles) {
  add_customer(data, 1, "zed lower");
  add_customer(data, 2, "ZANE UPPER");
  add_customer(data, 3, "ABLE");
  add_customer(data, 4, "MILLER");
  RunResult r = run();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.chained_to(), "CAREMENU");
  EXPECT_EQ(work(1), entry("ABLE", 4));
  EXPECT_EQ(work(5), entry("MILLER", 5));
  EXPECT_EQ(work(9), entry("ZANE UPPER", 3) + entry("zed lower", 2));
  for (int k : {2, 3, 4, 6, 7, 8}) EXPECT_EQ(work(k), "") << k;
  EXPECT_EQ(data.file_bytes(cusname_file_name), header(6) + entry("ABLE", 4) + entry("MILLER", 5) +
                                                    entry("ZANE UPPER", 3) + entry("zed lower", 2));
}

TEST_F(Nameidx, EqualNamesKeepRecordOrder) {
  add_customer(data, 1, "SMITH");
  add_customer(data, 2, "JONES");
  add_customer(data, 3, "SMITH");
  run();
  EXPECT_EQ(work(7), entry("SMITH", 2) + entry("SMITH", 4));
  EXPECT_EQ(data.file_bytes(cusname_file_name),
            header(5) + entry("JONES", 3) + entry("SMITH", 2) + entry("SMITH", 4));
}

TEST_F(Nameidx, OnlyTheHeaderGivesAnEmptyLink) {
  data.customer_header(2);
  data.write_file(cusname_file_name, std::string(320, 'x'));
  data.write_file("1NAME.TMP", std::string(64, 'y'));
  data.write_file("QNAME.TMP", "old");
  RunResult r = run();
  EXPECT_EQ(r.chained_to(), "CAREMENU");
  EXPECT_EQ(data.file_bytes(cusname_file_name), header(2));
  for (int k = 1; k <= 9; ++k) {
    EXPECT_TRUE(data.file_exists(std::to_string(k) + "NAME.TMP"));
    EXPECT_EQ(work(k), "");
  }
  EXPECT_FALSE(data.file_exists("QNAME.TMP"));
}

// Many names on one letter, duplicates, lower case, blank and never-written records,
// names beginning above "~": the same bytes as the disk sort.
TEST_F(Nameidx, SameBytesAsTheDiskSort) {
  std::mt19937 rng(7);
  const std::vector<std::string> stems = {"SMITH", "SMYTHE", "SCHULTZ",  "S",      "smith", "Adams", "~TILDE",
                                          "ÄLTEN", "",       " LEADING", "ZIMMER", "COOK",  "FOX",   "ROSE"};
  std::string all = customer_header_record(402);
  for (int i = 1; i <= 400; ++i) {
    std::string name = stems[rng() % stems.size()];
    if (rng() % 2) name.append(" ").append(std::to_string(rng() % 30));
    CustomerSpec c;
    c.name = name;
    // Every 97th record was never written: it reads as zeros.
    all += i % 97 == 0 ? std::string(256, '\0') : testing::customer_record_bytes(c);
  }
  data.write_file(customer_file_name, all);
  RunResult r = run();
  ASSERT_EQ(r.chained_to(), "CAREMENU");
  reference_rebuild(data.dir());
  EXPECT_EQ(data.file_bytes(cusname_file_name), data.file_bytes("REFNAME.QZD"));
  for (int k = 1; k <= 9; ++k)
    EXPECT_EQ(work(k), data.file_bytes("REF" + std::to_string(k) + ".TMP")) << "work file " << k;
  EXPECT_EQ(data.file_bytes(cusname_file_name).size(), 401u * 32);
}

TEST_F(Nameidx, ShowsItsProgressAndTheTimes) {
  add_customer(data, 1, "ABLE");
  add_customer(data, 2, "BAKER");
  data.clock = {1991, 2, 3, 9, 5, 7};
  RunResult r = run();
  EXPECT_EQ(r.screen_row(3).substr(29, 19), "CUSTOMER NAME LINK ");
  EXPECT_EQ(r.screen_row(4).substr(1, 8), "09:05:07");
  EXPECT_EQ(r.screen_row(22).substr(1, 8), "09:05:07");
  // The last customer sorted in, then the work file and its place.
  EXPECT_EQ(r.screen_row(12).substr(9, 50), " 2   " + fit("BAKER", 30) + std::string(15, ' '));
  // The copied entries over rows 5 and on: work file 1 holds both names.
  EXPECT_EQ(r.screen_row(5).substr(1, 45), fit("BAKER", 30) + std::string(11, ' ') + " 3  ");
}

// The progress is printed into memory and shown once; the screen must be what printing
// every line on it leaves, across numbers of one to four digits and every work file.
TEST_F(Nameidx, FinalScreenIsWhatPrintingEveryProgressLineLeaves) {
  // A thousand S names, then sixty B names and five G names: the place shown on row 5
  // falls from four digits to one, and the sorted work files mix record numbers.
  std::vector<std::string> names;
  for (int i = 1; i <= 1065; ++i) {
    const char first = i <= 1000 ? 'S' : i <= 1060 ? 'B' : 'G';
    names.push_back(std::string(1, first) + std::string(static_cast<std::size_t>(i % 29), 'N'));
  }
  std::string all = customer_header_record(1067);
  for (const std::string& n : names) {
    CustomerSpec c;
    c.name = n;
    all += testing::customer_record_bytes(c);
  }
  data.write_file(customer_file_name, all);
  RunResult r = run();
  ASSERT_EQ(r.chained_to(), "CAREMENU");

  testing::VirtualPlatform vp(data.dir(), "", data.clock);
  Context ctx(vp.platform);
  start_program(ctx, "NAMEIDX");
  ctx.at(3, 30, "CUSTOMER NAME LINK ");
  ctx.at(5, 3, "LOADING FILES, Please Wait....");
  ctx.at(4, 2, "10:30:00");
  std::array<int, 10> count{};
  for (int rec = 2; rec <= 1066; ++rec) {
    const std::string name = fit(names[static_cast<std::size_t>(rec - 2)], 30);
    ctx.locate(12, 10);
    ctx.print({i16(rec - 1), comma, name});
    const int k = reference_work_file(name[0]);
    ctx.locate(5, 40);
    ctx.print({i16(k), comma, i16(++count[static_cast<std::size_t>(k)])});
  }
  for (int k = 1; k <= 9; ++k) {
    const std::string w = work(k);
    for (std::size_t at = 0; at < w.size(); at += 32) {
      ctx.locate(k + 4, 2);
      ctx.print({w.substr(at, 30), comma, i16(name_link::record.get(w.substr(at, 32)))});
    }
  }
  ctx.at(22, 2, "10:30:00");
  ctx.at(20, 3, "*** NAME LINK REBUILT: 1065 CUSTOMERS FILED IN CUSNAME.QZD");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(r.screen_row(row), vp.screen.row_text(row)) << "row " << row;
}

TEST_F(Nameidx, UsesTheDataDriveForTheMasterAndTheLink) {
  std::filesystem::create_directory(data.path("data"));
  data.drives['B'] = data.path("data");
  data.control({.drive = 'B'});
  CustomerSpec c;
  c.name = "ABLE";
  data.write_file("data/CUSTOMER.QZD", customer_header_record(3) + testing::customer_record_bytes(c));
  RunResult r = run();
  EXPECT_EQ(r.chained_to(), "CAREMENU");
  EXPECT_EQ(data.file_bytes("data/CUSNAME.QZD"), header(3) + entry("ABLE", 2));
  EXPECT_EQ(work(1), entry("ABLE", 2));
  EXPECT_FALSE(data.file_exists(cusname_file_name));

  // The lookup finds the customer in the rebuilt link.
  testing::VirtualPlatform vp(data.dir(), "{Enter}", data.clock, data.drives);
  Context ctx(vp.platform);
  ctx.settings.data_drive = "B:";
  LookupVars v;
  EXPECT_EQ(lookup_customer(ctx, v, "AB"), 2);
}

// A failure ends the run where it stands: no boxed message, no chain, status 1. Only
// the name link that cannot be replaced says so (and that the old one is unchanged).
TEST_F(Nameidx, AnyFailureEndsAtOnceWithoutAMessage) {
  add_customer(data, 1, "ABLE");
  data.write_file(cusname_file_name, header(2));
  std::filesystem::create_directory(data.path("1NAME.TMP"));  // a work file cannot be made
  RunResult r = run();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.chained_to(), "");
  EXPECT_FALSE(r.shows("FILE ACCESS ERROR"));
  EXPECT_FALSE(r.shows("PLEASE RECORD"));
  EXPECT_TRUE(r.shows("CUSTOMER NAME LINK"));
  EXPECT_EQ(data.file_bytes(cusname_file_name), header(2));

  std::filesystem::remove(data.path("1NAME.TMP"));
  std::filesystem::create_directory(data.path(cusname_file_name + std::string(".new")));  // no room beside it
  std::filesystem::create_directory(data.path(cusname_file_name + std::string(".new/x")));
  r = run();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.screen_row(22).substr(2, 68), "*** CUSNAME.QZD NOT WRITTEN (DISK ERROR) - THE OLD FILE IS UNCHANGED")
      << r.screen();
  EXPECT_TRUE(r.shows("PLEASE RECORD"));
  EXPECT_EQ(data.file_bytes(cusname_file_name), header(2));
}

// Run where there is no customer file, it says so and writes nothing at all.
TEST_F(Nameidx, WithoutACustomerFileWritesNothing) {
  RunResult r = run();
  EXPECT_EQ(r.chained_to(), "CAREMENU");
  EXPECT_NE(r.screen_text(23).find("*** NO CUSTOMER FILE IN " + data.dir()), std::string::npos) << r.screen();
  EXPECT_FALSE(data.file_exists(customer_file_name));
  EXPECT_FALSE(data.file_exists(cusname_file_name));
  EXPECT_FALSE(data.file_exists("1NAME.TMP"));
}

TEST_F(Nameidx, SaysWhatItWrote) {
  add_customer(data, 1, "ABLE");
  add_customer(data, 2, "BAKER");
  RunResult r = run();
  EXPECT_EQ(r.screen_row(20).substr(2, 55), "*** NAME LINK REBUILT: 2 CUSTOMERS FILED IN CUSNAME.QZD");
}

}  // namespace
}  // namespace fd
