/*
 * Runs the STREETIX program in a scratch data directory and checks what it leaves behind: the
 * bytes of the address link, the screen, the exit status and the program chained to. A test lays
 * down its control and customer files through the fixture, calls run(), then compares link() with
 * bytes put together by header() and entry(). The customer file must be complete before run(), as
 * the program reads it once at its start. Expected orders are worked out separately from the
 * program's own sort, so a change in key length or tie order shows up here.
 */
#include "programs/STREETIX/streetix.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "common/frame.h"
#include "lookup/namrtn.h"
#include "platform/cp437.h"
#include "records/customer.h"
#include "records/links.h"
#include "testing/fixture.h"

namespace fd {
namespace {

using testing::CustomerSpec;
using testing::Fixture;
using testing::RunResult;

// The address link shares the name link's entry layout, so the name kind serves for the expected
// bytes.
std::string entry(const std::string& key, int rec) {
  return link_entry(LinkKind::Name, key, rec);
}

// The address link's header: the next free record as an int16 in the key and in the
// record number.
std::string header(int next) {
  std::string h = link_header(LinkKind::Name, next);
  // The name header has the number in its two bytes at offset 30; they are copied over the start
  // of the key as well.
  h.replace(0, 2, h.substr(30, 2));
  return h;
}

// Customer n is stored in record n + 1, and the link holds the record: customer 1 is filed as 2.
void add_customer(const Fixture& data, int number, const std::string& name, const std::string& address) {
  CustomerSpec c;
  c.name = name;
  c.address_1 = address;
  data.customer(number, c);
}

class Streetix : public ::testing::Test {
 protected:
  void SetUp() override { data.control(); }
  // The empty key text means that a run has to finish without a key being pressed.
  RunResult run() { return data.run(streetix_main, ""); }
  std::string link() const { return data.file_bytes(cusaddr_file_name); }
  Fixture data;
};

// Cut to ten characters, customers 1, 2 and 4 share the key "12 MAIN ST" and must stay in record
// order 2, 3, 5. "1 OAK LANE" comes first because a space sorts below the digit 2.
TEST_F(Streetix, KeepsTenCharactersAndRecordOrderForEqualKeys) {
  add_customer(data, 1, "ABLE", "12 MAIN STREET");
  add_customer(data, 2, "BAKER", "12 MAIN STRAND");
  add_customer(data, 3, "COOK", "1 OAK LANE");
  add_customer(data, 4, "DAVIS", "12 MAIN STREET APT 2");
  RunResult r = run();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.chained_to(), "CAREMENU");
  EXPECT_EQ(link(), header(6) + entry("1 OAK LANE", 4) + entry("12 MAIN ST", 2) + entry("12 MAIN ST", 3) +
                        entry("12 MAIN ST", 5));
  // Screen columns count from 1 and substr from 0, so column 30 is offset 29.
  EXPECT_EQ(r.screen_row(2).substr(29, 22), "CUSTOMER ADDRESS LINK ");
  EXPECT_EQ(r.screen_row(12).substr(1, 60), fit(" 4  " + fit("DAVIS", 30) + " 12 MAIN STREET APT 2", 60));
}

TEST_F(Streetix, OnlyTheHeaderGivesAnEmptyLinkAndAnOldLinkIsReplaced) {
  data.customer_header(2);
  // Any of these 500 bytes surviving the run would show in the comparison below.
  data.write_file(cusaddr_file_name, std::string(500, 'x'));
  RunResult r = run();
  EXPECT_EQ(r.chained_to(), "CAREMENU");
  EXPECT_EQ(link(), header(2));
}

TEST_F(Streetix, SameOrderAsInsertionIntoSortedTables) {
  // The fixed seed gives the same numbers on each run, and so few different addresses among 300
  // customers make many equal keys.
  std::mt19937 rng(11);
  const std::vector<std::string> streets = {"MAIN ST", "MAIN STREET", "Main St", "OAK", "", "~END", "ÖBER"};
  struct Entry {
    std::string key;
    int record;
  };
  std::vector<Entry> table;
  // Customers 1 to 300 fill records 2 to 301, so the next free record is 302.
  std::string all = customer_header_record(302);
  for (int i = 1; i <= 300; ++i) {
    std::string address = std::to_string(rng() % 12) + " " + streets[rng() % streets.size()];
    // Six customers get a blank address, whose key sorts ahead of those starting with a digit.
    if (i % 50 == 0) address.clear();
    CustomerSpec c;
    c.name = std::string("C").append(std::to_string(i));
    c.address_1 = address;
    all += testing::customer_record_bytes(c);
    // Insertion from the end, as the utility kept its tables.
    Entry e{fit(utf8_to_cp437(address), 10), i + 1};
    // The strict comparison below stops at an equal key, so a later record goes in behind it.
    std::size_t j = table.size();
    while (j > 0 && e.key < table[j - 1].key) --j;
    table.insert(table.begin() + static_cast<std::ptrdiff_t>(j), e);
  }
  data.write_file(customer_file_name, all);
  run();
  std::string expected = header(302);
  for (const Entry& e : table) expected += entry(e.key, e.record);
  EXPECT_EQ(link(), expected);

  // The "*" lookup finds the customers in it.
  testing::VirtualPlatform vp(data.dir(), "{Enter}", data.clock);
  Context ctx(vp.platform);
  LookupVars v;
  // The six blank keys fill table[0] to table[5], so table[7] gives a prefix with a street number
  // in it.
  const std::string prefix = table[7].key.substr(0, 3);
  std::size_t first = 0;
  while (table[first].key.compare(0, 3, prefix) != 0) ++first;
  EXPECT_EQ(lookup_customer(ctx, v, "*" + prefix), table[first].record);
}

// Only the last progress line is printed; the screen must be what printing every line
// leaves, across customer numbers of one to three digits.
TEST_F(Streetix, FinalScreenIsWhatPrintingEveryLineLeaves) {
  std::string all = customer_header_record(123);
  std::vector<std::pair<std::string, std::string>> shown;
  for (int i = 1; i <= 121; ++i) {
    CustomerSpec c;
    // Name lengths run from 0 to 30 and address lengths from 0 to 16, so short texts follow long
    // ones and would expose remains of an earlier line.
    c.name = std::string(static_cast<std::size_t>(i % 31), 'N');
    c.address_1 = std::string(static_cast<std::size_t>(i % 17), 'A');
    all += testing::customer_record_bytes(c);
    shown.emplace_back(fit(c.name, 30), fit(c.address_1, 30));
  }
  data.write_file(customer_file_name, all);
  RunResult r = run();
  ASSERT_EQ(r.chained_to(), "CAREMENU");

  // A second screen is drawn by hand with each of the 121 lines printed, as the reference for the
  // program's own.
  testing::VirtualPlatform vp(data.dir(), "", data.clock);
  Context ctx(vp.platform);
  read_control(ctx);
  draw_frame(ctx);
  ctx.at(2, 30, "CUSTOMER ADDRESS LINK ");
  ctx.at(5, 3, "LOADING FILES, Please Wait....");
  for (int i = 1; i <= 121; ++i) {
    ctx.locate(12, 2);
    ctx.print({i16(i), " ", shown[static_cast<std::size_t>(i - 1)].first, " ",
               shown[static_cast<std::size_t>(i - 1)].second});
  }
  ctx.at(20, 3, "*** ADDRESS LINK REBUILT: 121 CUSTOMERS FILED IN CUSADDR.QZD");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(r.screen_row(row), vp.screen.row_text(row)) << "row " << row;
}

// A link that cannot be replaced ends the run with the boxed message, saying so.
TEST_F(Streetix, AFileFailureShowsTheMessage) {
  add_customer(data, 1, "ABLE", "1 MAIN ST");
  std::filesystem::create_directory(data.path(cusaddr_file_name));  // cannot be written
  RunResult r = run();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.screen_row(22).substr(2, 68), "*** CUSADDR.QZD NOT WRITTEN (DISK ERROR) - THE OLD FILE IS UNCHANGED")
      << r.screen();
  EXPECT_TRUE(r.shows("PLEASE RECORD"));
  EXPECT_EQ(r.chained_to(), "");
  // The directory standing in the link's place must outlast the failed replacement.
  EXPECT_TRUE(std::filesystem::is_directory(data.path(cusaddr_file_name)));
}

TEST_F(Streetix, UsesTheDataDrive) {
  std::filesystem::create_directory(data.path("data"));
  data.drives['B'] = data.path("data");
  // Replaces the control data from SetUp, so that the data drive is B before the program reads it.
  data.control({.drive = 'B'});
  CustomerSpec c;
  c.address_1 = "5 ELM";
  data.write_file("data/CUSTOMER.QZD", customer_header_record(3) + testing::customer_record_bytes(c));
  EXPECT_EQ(run().chained_to(), "CAREMENU");
  EXPECT_EQ(data.file_bytes("data/CUSADDR.QZD"), header(3) + entry("5 ELM", 2));
  EXPECT_FALSE(data.file_exists(cusaddr_file_name));
}

// The data drive exists but is empty: the run must name the directory it looked in and create
// neither file.
TEST_F(Streetix, WithoutACustomerFileWritesNothing) {
  data.drives['B'] = data.path("data");
  std::filesystem::create_directory(data.path("data"));
  data.control({.drive = 'B'});
  RunResult r = run();
  EXPECT_EQ(r.chained_to(), "CAREMENU");
  EXPECT_NE(r.screen_text(23).find("*** NO CUSTOMER FILE IN " + data.path("data")), std::string::npos)
      << r.screen();
  EXPECT_FALSE(data.file_exists("data/CUSTOMER.QZD"));
  EXPECT_FALSE(data.file_exists("data/CUSADDR.QZD"));
}

}  // namespace
}  // namespace fd
