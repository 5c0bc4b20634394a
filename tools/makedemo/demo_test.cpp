#include "tools/makedemo/demo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/files.h"
#include "records/calendar.h"
#include "records/customer.h"
#include "records/degdays.h"
#include "records/number.h"
#include "records/open_items.h"
#include "records/fields.h"
#include "records/tables.h"
#include "schedule/forecast.h"
#include "testing/virtual_platform.h"

namespace fd::makedemo {
namespace {

namespace fs = std::filesystem;
using fd::testing::TempDir;

// The vector returned by `demo_files` lives until the loop ends, so the bytes can be moved out of
// it instead of copied. The writing order is lost, and a name produced twice would keep only its
// last bytes.
std::map<std::string, std::string> files_of(const DemoOptions& options) {
  std::map<std::string, std::string> m;
  for (DemoFile& f : demo_files(options)) m[f.name] = std::move(f.bytes);
  return m;
}

// Records are numbered from 1: with length 16, record 2 is bytes 16 to 31. A record that starts
// beyond the end makes `substr` throw, and one that starts exactly at the end comes back empty, so
// callers check the size or the range first.
std::string rec(const std::string& file, int length, int n) {
  return file.substr(static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(length),
                     static_cast<std::size_t>(length));
}

// Offsets within a record count from 0, unlike record numbers.
int16_t int16_at(const std::string& r, int offset) {
  return Int16Field{offset}.get(r);
}

// The ID search as the lookup does it: bisect between record 0 and the record after
// the last, on the 12-character key.
int find_by_id(const std::string& file, const std::string& id) {
  const std::string key = fit(id, 12);
  // Both bounds lie just outside the file, and `mid` is read only when strictly between them, so
  // neither is ever read. With 41 records the search starts at (42 + 0) / 2 = 21; an empty file
  // gives high 1 and mid 0, which ends it at once.
  int low = 0, high = static_cast<int>(file.size() / 16) + 1;
  for (;;) {
    int mid = (high + low) / 2;
    // The division rounds down, so once the bounds are adjacent `mid` equals `low` and the key is
    // absent. 0 can mean "not found" because record numbers start at 1.
    if (mid == high || mid == low) return 0;
    std::string k = rec(file, 16, mid).substr(0, 12);
    if (key < k)
      high = mid;
    else if (key > k)
      low = mid;
    else
      return int16_at(rec(file, 16, mid), 12);
  }
}

// The prefix search of a name or address link: the records of every entry whose key
// begins with `prefix`, found by bisection and then walking back and forward.
std::vector<int> find_by_prefix(const std::string& file, const std::string& prefix) {
  const int last = static_cast<int>(file.size() / 32);
  const std::size_t n = prefix.size();
  // The same bounds as in the ID search. An empty file returns no records, even for an empty
  // prefix.
  int low = 0, high = last + 1, mid = 0;
  for (;;) {
    mid = (high + low) / 2;
    if (mid < 1 || mid == high || mid == low) return {};
    // Cutting the key to the prefix length turns "begins with" into plain equality, and cut keys
    // are still in sorted order. The bisection may stop anywhere in a run of matches, for instance
    // in the middle of several SMITHs, hence the walk back to the first one.
    std::string k = rec(file, 32, mid).substr(0, n);
    if (k < prefix)
      low = mid;
    else if (k > prefix)
      high = mid;
    else
      break;
  }
  while (mid > 1 && rec(file, 32, mid - 1).substr(0, n) == prefix) --mid;
  std::vector<int> found;
  // The test against `last` must come before `rec`, which would otherwise read past the end when
  // the matches run to the last entry.
  for (; mid <= last && rec(file, 32, mid).substr(0, n) == prefix; ++mid)
    found.push_back(int16_at(rec(file, 32, mid), 30));
  return found;
}

// The layout of one link file, so that the three files go through the same checks. In each of them
// the record number follows directly after the key.
struct LinkCase {
  const char* file;
  int record_length;
  int key_offset;  // of the key in the customer record
  int key_width;
  int number_at;  // of the customer record number in an entry
};

// Every customer is in each link file once, under its own key, in sorted order, and the
// searches of the lookup find it there.
void expect_consistent(int customers) {
  // A failed ASSERT leaves only this function, so the caller still goes on to its next customer
  // count; the trace says which count a failure belongs to.
  SCOPED_TRACE("customers " + std::to_string(customers));
  DemoOptions options;
  options.customers = customers;
  auto files = files_of(options);
  // Record 1 is a header, so the customers are records 2 to `records`. With 0 customers the files
  // hold the header alone and the loops below do nothing.
  const int records = customers + 1;

  // Looking up a missing name in the map inserts an empty string, which then fails the size check.
  // The references taken here stay valid, since inserting into a `std::map` does not move its
  // elements.
  const std::string& master = files["CUSTOMER.QZD"];
  ASSERT_EQ(master.size(), static_cast<std::size_t>(records) * 256);
  // The header holds the number one past the last record: 42 for 40 customers.
  EXPECT_EQ(int16_at(rec(master, 256, 1), 10), records + 1);
  ASSERT_EQ(files["CUSTANEX.QZD"].size(), static_cast<std::size_t>(records) * 128);
  EXPECT_EQ(rec(files["CUSTANEX.QZD"], 128, 1), std::string(128, ' '));
  // Every item a link record lists is its customer's, and the balance is their sum.
  ASSERT_EQ(files["AROLINK.QZD"].size(), static_cast<std::size_t>(records) * 512);
  const std::string& items = files["AROPEN.QZD"];
  for (int r = 2; r <= records; ++r) {
    // The link record has the same number as its customer, so `r` serves for master, annex and
    // link file alike.
    const ItemLinks links = read_links(rec(files["AROLINK.QZD"], 512, r));
    double sum = 0;
    // The second argument is one past the last item record, the same form in which the headers
    // count.
    for (int n : listed_items(links, static_cast<int>(items.size() / 64) + 1)) {
      const std::string it = rec(items, 64, n);
      ASSERT_EQ(item::customer_rec.get(it), r);
      sum += item_total(it);
    }
    // The balance is text in the first 8 characters of the annex record, while the sum is built
    // from doubles, so they are compared to within a cent. A customer without items must show 0.
    EXPECT_NEAR(text_to_number(rec(files["CUSTANEX.QZD"], 128, r).substr(0, 8)), sum, 0.01) << r;
  }

  // The offsets are those of the key in the customer record: ID at 10 to 21, name at 26 to 55,
  // address at 56 to 85.
  for (const LinkCase& lc : {LinkCase{"CUSTID.QZD", 16, 10, 12, 12}, LinkCase{"CUSNAME.QZD", 32, 26, 30, 30},
                             LinkCase{"CUSADDR.QZD", 32, 56, 30, 30}}) {
    SCOPED_TRACE(lc.file);
    const std::string& link = files[lc.file];
    const int number_at = lc.number_at;
    ASSERT_EQ(link.size(), static_cast<std::size_t>(records) * static_cast<std::size_t>(lc.record_length));
    const std::string header = rec(link, lc.record_length, 1);
    EXPECT_EQ(int16_at(header, number_at), records + 1);
    // There are `records` - 1 entries, each must name a record from 2 to `records`, and none may
    // repeat. Together these prove that every customer is present exactly once.
    std::set<int> seen;
    // Starting from the header's key makes the first pass of the loop compare the header with the
    // first entry.
    std::string previous_key = header.substr(0, static_cast<std::size_t>(lc.key_width));
    int previous_record = 0;
    for (int i = 2; i <= records; ++i) {
      std::string entry = rec(link, lc.record_length, i);
      std::string key = entry.substr(0, static_cast<std::size_t>(lc.key_width));
      int r = int16_at(entry, number_at);
      // This has to come before the master record is read, as `r` is used to slice it.
      ASSERT_TRUE(r >= 2 && r <= records) << r;
      ASSERT_TRUE(seen.insert(r).second) << "record " << r << " twice";
      ASSERT_EQ(key,
                rec(master, 256, r)
                    .substr(static_cast<std::size_t>(lc.key_offset), static_cast<std::size_t>(lc.key_width)));
      // Equal keys are allowed here because names can repeat; for those, the next check requires
      // ascending record numbers.
      ASSERT_LE(previous_key, key) << "entry " << i;
      if (previous_key == key) {
        ASSERT_LT(previous_record, r) << "equal keys out of record order";
      }
      // The header must sort before every entry, or the bisection could miss one.
      if (i == 2) {
        ASSERT_LT(previous_key, key) << "header key does not sort first";
      }
      previous_key = key;
      previous_record = r;
    }
  }
  EXPECT_EQ(rec(files["CUSNAME.QZD"], 32, 1).substr(0, 30), std::string(30, ' '));
  std::string address_header = rec(files["CUSADDR.QZD"], 32, 1);
  // The address header carries its number at offset 0 as well, inside the 30 characters compared
  // as a key. The customer count therefore decides the key's first two characters, low byte first:
  // 40 customers give 42, the bytes 0x2A 0x00. This is why the sort check on the header is
  // repeated for several counts.
  EXPECT_EQ(int16_at(address_header, 0), records + 1);
  EXPECT_EQ(address_header.substr(2, 28), std::string(28, ' '));

  for (int r = 2; r <= records; ++r) {
    const std::string c = rec(master, 256, r);
    // The search stops at whichever equal key it meets first, so getting exactly `r` back also
    // relies on the IDs being unique.
    ASSERT_EQ(find_by_id(files["CUSTID.QZD"], c.substr(10, 12)), r);
    for (const auto& [file, offset] : {std::pair{"CUSNAME.QZD", 26}, std::pair{"CUSADDR.QZD", 56}}) {
      std::string prefix = used_part(c.substr(static_cast<std::size_t>(offset), 30));
      // Namesakes and longer names with the same beginning are found too, so the check is that `r`
      // is among the results, not that it is the only one.
      std::vector<int> found = find_by_prefix(files[file], prefix);
      ASSERT_NE(std::find(found.begin(), found.end(), r), found.end()) << file << " " << prefix;
    }
  }
}

// The counts cover header-only files, a single customer, the default and `max_customers`, besides
// the one explained below.
TEST(Makedemo, LinkFilesReachEveryCustomerInSortedOrder) {
  // 8495 customers put 8497 = 0x2131 into the address header's key: "1!" then spaces.
  for (int customers : {0, 1, 40, 8495, 9999}) expect_consistent(customers);
}

TEST(Makedemo, CustomersAreVariedAndTheirIdsUnique) {
  auto files = files_of(DemoOptions{});
  const std::string& master = files["CUSTOMER.QZD"];
  std::set<std::string> ids;
  std::map<std::string, int> names;
  bool lower_case = false, shared_prefix = false;
  // Records 2 to 41 are the 40 customers of the default options.
  for (int r = 2; r <= 41; ++r) {
    std::string c = rec(master, 256, r);
    EXPECT_TRUE(ids.insert(c.substr(10, 12)).second) << "ID twice: " << c.substr(10, 12);
    EXPECT_EQ(c.substr(10, 4), "555-");
    std::string name = used_part(c.substr(26, 30));
    ++names[name];
    lower_case = lower_case || (name[0] >= 'a' && name[0] <= 'z');
    int tank = int16_at(c, 22);
    EXPECT_TRUE(tank == 275 || tank == 550 || tank == 1000) << tank;
    EXPECT_TRUE(int16_at(c, 24) >= 0 && int16_at(c, 24) <= tank);
    double k = SingleField{216}.get(c);
    EXPECT_TRUE(k >= 0 && k <= 50);
    int bill_to = int16_at(c, 144);
    // The limit depends on the record: record 2 can hold only 0, record 5 can hold 0 to 3.
    EXPECT_TRUE(bill_to >= 0 && bill_to < r - 1) << "bill_to " << bill_to;
  }
  // Surnames one of which begins another (SMITH, SMITHSON): a name search lists both.
  auto surname = [](const std::string& name) { return name.substr(0, name.find(',')); };
  for (const auto& a : names)
    for (const auto& b : names) {
      std::string sa = surname(a.first), sb = surname(b.first);
      // The longer surname must be strictly longer, so a name paired with itself or with a
      // namesake does not count.
      if (sb.size() > sa.size() && sb.compare(0, sa.size(), sa) == 0) shared_prefix = true;
    }
  EXPECT_TRUE(lower_case);
  EXPECT_TRUE(shared_prefix);
  // A repeated full name gives equal keys in the name link file, the case that the order by record
  // number is there for.
  EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const auto& n) { return n.second > 1; }));
}

TEST(Makedemo, SameSeedSameFiles) {
  DemoOptions a, b;
  b.seed = 7;
  auto first = files_of(a);
  // Comparing whole maps covers the names and the bytes of every file.
  EXPECT_EQ(files_of(a), first);
  auto other = files_of(b);
  // Another seed has to change the customers and the weather. Nothing is required of the other
  // files, which need not depend on it.
  EXPECT_NE(other["CUSTOMER.QZD"], first["CUSTOMER.QZD"]);
  EXPECT_NE(other["DEGDAYS.QZD"], first["DEGDAYS.QZD"]);
}

// The tables read back through the programs' own readers.
TEST(Makedemo, TablesAndHeadersReadAsThePrograms) {
  TempDir dir, exe_dir;
  std::ostringstream out, err;
  ASSERT_EQ(run({dir.path(), "--customers", "3"}, exe_dir.path(), DateTime{1991, 3, 10}, out, err), 0)
      << err.str();
  PosixFileSystem files(dir.path());

  auto products = load_products(files);
  ASSERT_EQ(products.size(), 6u);
  for (const char* code : {"I", "T", "D", "K", "S", "C"}) EXPECT_TRUE(find_product(products, code)) << code;
  EXPECT_DOUBLE_EQ(product_tax(products[*find_product(products, "D")], 200, 300), 10.0);
  StateTax ny = lookup_state_tax(files, "NY");
  EXPECT_DOUBLE_EQ(ny.state_rate.value_or(-1), 0.07);
  EXPECT_DOUBLE_EQ(ny.diesel_rate.value_or(-1), 0.25);

  std::string header = files.read_text("AROPEN.QZD").value_or("");
  ASSERT_GT(header.size(), 64u);
  ASSERT_EQ(header.size() % 64, 0u);
  EXPECT_EQ(int16_at(header, 4), static_cast<int>(header.size() / 64) + 1);
  EXPECT_EQ(header.substr(6, 6), "      ");
  EXPECT_DOUBLE_EQ(DoubleField{21}.get(header), 1.099);
  EXPECT_FLOAT_EQ(static_cast<float>(SingleField{39}.get(header)), 1.159f);

  std::string control = files.read_text("CONTROL.QZD").value_or("");
  ASSERT_EQ(control.size(), 5u * 64);
  EXPECT_EQ(control.substr(0, 6), "  0701");
  EXPECT_NE(used_part(control.substr(64, 64)), "");

  // The last season, September 1989 through August 1990, and the current one through
  // March 1991, March up to the 9th.
  std::string days = files.read_text("DEGDAYS.QZD").value_or("");
  ASSERT_EQ(days.size(), static_cast<std::size_t>(degdays::record_of(3, 91)) * 32);
  EXPECT_EQ(rec(days, 32, degdays::record_of(8, 89)), std::string(32, '\0'));
  for (int r = degdays::record_of(9, 89); r <= degdays::record_of(3, 91); ++r) {
    const int month = (r + 1040) % 13;
    if (month == 0) continue;  // each year's unused 13th record
    const std::string m = rec(days, 32, r);
    int total = 0;
    for (int d = 1; d <= month_lengths[static_cast<std::size_t>(month - 1)]; ++d) {
      ASSERT_LE(static_cast<unsigned char>(m[static_cast<std::size_t>(d - 1)]), 150);
      total += degdays::day_value(m, d);
      if (r == degdays::record_of(3, 91) && d >= 10) {
        EXPECT_EQ(degdays::day_value(m, d), 0) << "March " << d;
      }
    }
    // July's typical day is 0; every other month of both seasons has some.
    if (month != 7) {
      EXPECT_GT(total, 0) << "record " << r;
    }
  }
}

// A date as the files write it, on the calendar: years 00-79 are 2000-2079.
std::chrono::sys_days day_of(const std::string& mmddyy) {
  // Month, day and year are read at positions 0, 3 and 6, and the characters between them are not
  // checked. Blank text makes `stoi` throw, so callers rule out a blank date first.
  const int yy = std::stoi(mmddyy.substr(6, 2));
  return std::chrono::year_month_day{std::chrono::year{full_year(yy)},
                                     std::chrono::month{static_cast<unsigned>(std::stoi(mmddyy.substr(0, 2)))},
                                     std::chrono::day{static_cast<unsigned>(std::stoi(mmddyy.substr(3, 2)))}};
}

// Every date is of the year up to today: the items, the last delivery and payment
// they leave on the customer, and the maintenance contracts with their charges.
TEST(Makedemo, EveryDateIsOfTheYearUpToToday) {
  using namespace std::chrono;
  // The days are chosen for their edges: late in a year, early in one so that the history falls
  // mostly in the year before, and the first of a month, when yesterday belongs to the month
  // before.
  for (const DateTime& today : {DateTime{2026, 12, 24}, DateTime{1991, 1, 15}, DateTime{2027, 3, 1}}) {
    SCOPED_TRACE(std::to_string(today.year) + "-" + std::to_string(today.month) + "-" + std::to_string(today.day));
    DemoOptions options;
    // Enough customers for both expired and running contracts to turn up, as the counts at the end
    // demand.
    options.customers = 300;
    options.today = today;
    auto files = files_of(options);
    const sys_days now = year_month_day{year{today.year}, month{static_cast<unsigned>(today.month)},
                                        day{static_cast<unsigned>(today.day)}};
    // The history begins on the first of the same month a year earlier: for January 15, 1991, that
    // is January 1, 1990.
    const sys_days history_start =
        year_month_day{year{today.year - 1}, month{static_cast<unsigned>(today.month)}, day{1}};
    const std::string& items = files["AROPEN.QZD"];
    int expired = 0, running = 0;
    for (int r = 2; r <= options.customers + 1; ++r) {
      std::optional<sys_days> delivery, paid, contract_charge;
      for (int n : listed_items(read_links(rec(files["AROLINK.QZD"], 512, r)), static_cast<int>(items.size() / 64) + 1)) {
        const std::string it = rec(items, 64, n);
        const sys_days d = day_of(item::item_date.get(it));
        // Today itself is excluded, so yesterday is the latest date an item may have.
        ASSERT_TRUE(d >= history_start && d < now) << item::item_date.get(it);
        const char t = item_type_of(it);
        if (t == 'A') continue;  // a discount taken goes with its payment
        // `latest` refers to one of the two optionals, so the next line updates the right one.
        // Every type but P and A counts as a delivery here, contract charges included. The maximum
        // is kept because the items need not be listed in date order.
        auto& latest = t == 'P' ? paid : delivery;
        if (!latest || *latest < d) latest = d;
        if (t == 'C') contract_charge = d;
      }
      const std::string c = rec(files["CUSTOMER.QZD"], 256, r);
      for (const auto& [field, latest] : {std::pair{customer::last_delivery, delivery}, std::pair{customer::last_paid, paid}}) {
        const std::string text = field.get(c);
        if (!latest) {
          EXPECT_EQ(text, std::string(8, ' ')) << r;
        } else {
          // This must stop the test before `day_of` tries to read a blank date.
          ASSERT_NE(text, std::string(8, ' ')) << r;
          EXPECT_EQ(day_of(text), *latest) << r << " " << text;
        }
      }
      const std::string expiry = annex::contract_expiry.get(rec(files["CUSTANEX.QZD"], 128, r));
      // A blank expiry means no contract, and then there must be no contract charge either.
      if (expiry == std::string(8, ' ')) {
        EXPECT_FALSE(contract_charge) << r;
        continue;
      }
      // A year's contract to the end of a month, ended last month at the earliest and
      // billed early in its first month, or yesterday when that month has just begun.
      const year_month_day end{day_of(expiry)};
      // If the following day is in another month, the expiry is the last day of its own.
      EXPECT_NE(end.month(), year_month_day{sys_days{end} + days{1}}.month()) << expiry;
      // An expiry of December 31, 1991 goes to December 1, then January 1, 1992, then January 1,
      // 1991. Going through the first of the month avoids dates that do not exist, such as January
      // 31 plus one month.
      const sys_days start = year_month_day{end.year(), end.month(), day{1}} + months{1} - years{1};
      EXPECT_LE(day_of(expiry), now + days{366}) << expiry;
      // For January 15, 1991 the earliest expiry allowed is January 1, 1990 plus 364 days, which
      // is December 31, 1990, the end of last month.
      EXPECT_GE(day_of(expiry), history_start + days{364}) << expiry;
      ASSERT_TRUE(contract_charge) << r;
      // With today March 1, 2027, a contract starting that day cannot be billed within its own
      // month yet, as items end yesterday; its charge is then dated February 28, before the start.
      EXPECT_TRUE((*contract_charge >= start && *contract_charge < start + days{14}) ||
                  *contract_charge == now - days{1})
          << r << " " << expiry;
      (day_of(expiry) < now ? expired : running)++;
    }
    EXPECT_GT(expired, 0);
    EXPECT_GT(running, expired);
  }
}

// Binary mode keeps the bytes as given, without line-end translation on Windows.
void write(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}
// A missing file reads as an empty string, so comparing with expected text also checks that the
// file exists.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// In this century the seasons are 2025-26 and 2026-27 (years 00-79 are 2000-2079).
TEST(Makedemo, DegreeDaysOfBothSeasonsInThisCentury) {
  DemoOptions options;
  options.customers = 2;
  options.today = DateTime{2026, 12, 24};
  std::string days;
  for (const DemoFile& f : demo_files(options))
    if (f.name == "DEGDAYS.QZD") days = f.bytes;
  ASSERT_EQ(days.size(), static_cast<std::size_t>(degdays::record_of(12, 26)) * 32);
  EXPECT_EQ(days.substr(static_cast<std::size_t>(degdays::record_of(8, 25) - 1) * 32, 32), std::string(32, '\0'));
  for (int month : {9, 1, 12}) {
    // September belongs to 2025, January and December to 2026, so one month is taken from the
    // first season, one from its second half and one from the current season.
    const int r = degdays::record_of(month, month == 9 ? 25 : 26);
    const std::string m = days.substr(static_cast<std::size_t>(r - 1) * 32, 32);
    EXPECT_GT(degdays::day_value(m, 1), 0) << month;
  }
  const std::string december = days.substr(static_cast<std::size_t>(degdays::record_of(12, 26) - 1) * 32, 32);
  // Today is December 24: the 23rd is the last day filled in, the 24th is still 0.
  EXPECT_GT(degdays::day_value(december, 23), 0);
  EXPECT_EQ(degdays::day_value(december, 24), 0);
}

// Customers on automatic delivery were filled as their K factor and the degree days
// have it: their deliveries imply the K stored (but for the few whose house burns less
// than it says), and the forecast from the last fill has none of them run dry.
TEST(Makedemo, DeliveriesFitTheKFactorsAndTheDegreeDays) {
  DemoOptions options;
  options.customers = 60;
  auto files = files_of(options);
  const std::string& master = files["CUSTOMER.QZD"];
  const std::string& items = files["AROPEN.QZD"];
  const forecast::DegreeDays days(files["DEGDAYS.QZD"], forecast::parse_date("01/15/91").value());
  const int next_item = static_cast<int>(items.size() / item::record_length) + 1;
  int checked = 0, agree = 0, forecast_ok = 0;
  for (int r = 2; r <= options.customers + 1; ++r) {
    const std::string c = rec(master, customer::record_length, r);
    const double k = customer::k_factor.get(c);
    if (k <= 0) continue;
    std::vector<forecast::Delivery> deliveries;
    for (int n : listed_items(read_links(rec(files["AROLINK.QZD"], item_link::record_length, r)), next_item)) {
      const std::string it = rec(items, item::record_length, n);
      const char t = item_type_of(it);
      if (t == 'I' || t == 'T' || t == 'D' || t == 'K')
        deliveries.push_back({forecast::parse_date(item::item_date.get(it)).value(), item::gallons.get(it),
                              item::in_tank.get(it)});
    }
    ASSERT_FALSE(deliveries.empty()) << r;
    for (const forecast::Delivery& d : deliveries) EXPECT_EQ(d.gallons + d.in_tank, customer::tank_size.get(c)) << r;
    const forecast::CustomerFacts facts{k, customer::tank_size.get(c), customer::reserve.get(c), 0,
                                        forecast::parse_date(customer::last_delivery.get(c))};
    const std::optional<double> implied = forecast::implied_k_factor(deliveries, days);
    if (!implied) continue;
    ++checked;
    if (forecast::k_factor_differs(k, *implied)) continue;
    ++agree;
    const forecast::Forecast f = forecast::forecast(facts, deliveries, days);
    if (f.gallons_left > 0 && f.due && *f.due >= days.today()) ++forecast_ok;
  }
  EXPECT_GE(checked, 10);  // a big tank is filled once or twice a year: not every customer
  EXPECT_GE(agree, checked * 8 / 10);
  EXPECT_EQ(forecast_ok, agree);
}

// The installation the build finds (the source tree's install folder) brings the tools
// file, so the desk-tools pop-up of a demo directory has its menu.
TEST(Makedemo, TheInstallationBringsTheToolsFile) {
  // This relies on the tests being run from the build directory, where `bin` stands for the folder
  // of the executable.
  const auto install = find_install_dir((fs::current_path() / "bin").string());
  ASSERT_TRUE(install);
  TempDir dir;
  const DateTime today{1991, 1, 15};
  std::ostringstream out, err;
  ASSERT_EQ(run({dir.path(), "--customers", "2"}, (fs::current_path() / "bin").string(), today, out, err), 0)
      << err.str();
  const std::string tool = read(fs::path(dir.path()) / "TOOL.exe");
  EXPECT_EQ(tool, read(fs::path(*install) / "TOOL.exe"));
  // Two missing files would both read as empty and compare equal; the size, 53 times 32 = 1696
  // bytes, rules that out.
  EXPECT_EQ(tool.size(), 53u * 32u);
}

TEST(Makedemo, NeverOverwritesADealersFilesWithoutForce) {
  TempDir dir, install;
  write(fs::path(install.path()) / "HEATLOG.HLP", "help text");
  const DateTime today{1991, 1, 15};

  // Any data file refuses, whatever its case, and nothing is written.
  write(fs::path(dir.path()) / "vendor.qzd", "dealer's vendors");
  std::ostringstream out, err;
  EXPECT_EQ(run({dir.path(), "--install", install.path()}, "", today, out, err), 2);
  // The message must give the name as it is on disk, not in the upper case the demo uses.
  EXPECT_NE(err.str().find("vendor.qzd"), std::string::npos) << err.str();
  // Neither a data file nor an install file may be there, so the refusal has to come before the
  // first write.
  EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "CUSTOMER.QZD"));
  EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "HEATLOG.HLP"));

  // So does a file the install would replace.
  fs::remove(fs::path(dir.path()) / "vendor.qzd");
  write(fs::path(dir.path()) / "heatlog.hlp", "dealer's own help");
  EXPECT_EQ(run({dir.path(), "--install", install.path()}, "", today, out, err), 2);
  EXPECT_EQ(read(fs::path(dir.path()) / "heatlog.hlp"), "dealer's own help");

  // --force replaces them in place (not beside them in another case).
  write(fs::path(dir.path()) / "customer.qzd", "old");
  EXPECT_EQ(
      run({dir.path(), "--install", install.path(), "--force", "--customers", "2"}, "", today, out, err), 0)
      << err.str();
  EXPECT_EQ(read(fs::path(dir.path()) / "heatlog.hlp"), "help text");
  // Two customers and the header make 3 records, in the file that kept its lower-case name.
  EXPECT_EQ(read(fs::path(dir.path()) / "customer.qzd").size(), 3u * 256);
  EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "CUSTOMER.QZD"));
  EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "HEATLOG.HLP"));

  // A missing directory is made; the install files are copied.
  fs::path fresh = fs::path(dir.path()) / "new" / "demo";
  // Two levels of the path are missing and both must be created. Without --customers the default
  // 40 applies, giving 41 records.
  EXPECT_EQ(run({fresh.string(), "--install", install.path()}, "", today, out, err), 0) << err.str();
  EXPECT_EQ(read(fresh / "HEATLOG.HLP"), "help text");
  EXPECT_EQ(read(fresh / "CUSTOMER.QZD").size(), 41u * 256);
}

TEST(Makedemo, FindsTheSourceTreesInstallFolderFromTheBuildDirectory) {
  TempDir root;
  fs::path base(root.path());
  fs::create_directories(base / "src" / "install");
  fs::create_directories(base / "build" / "bin");
  // The install folder exists by now, but in a sibling of the build directory, and nothing points
  // to it until the cache file is written.
  EXPECT_EQ(find_install_dir((base / "build" / "bin").string()), std::nullopt);
  // The source tree is named by one line of the cache file, which lies in the parent of `bin`. The
  // lines around it check that the right one is picked out.
  write(base / "build" / "CMakeCache.txt",
        "# cache\nCMAKE_HOME_DIRECTORY:INTERNAL=" + (base / "src").string() + "\nOTHER:STRING=x\n");
  EXPECT_EQ(find_install_dir((base / "build" / "bin").string()), (base / "src" / "install").string());
  // A build inside the source tree finds it by walking up.
  fs::create_directories(base / "src" / "build" / "bin");
  // This build directory has no cache file, so the folder can be found only from `src`, two levels
  // above `bin`.
  EXPECT_EQ(find_install_dir((base / "src" / "build" / "bin").string()), (base / "src" / "install").string());
}

TEST(Makedemo, RejectsBadArguments) {
  TempDir dir;
  const DateTime today{1991, 1, 15};
  // In order: no directory, a count above the maximum, a negative count, an option without its
  // value, a seed that is not a number, an install folder that does not exist, an unknown option
  // and a second directory.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {},
           {dir.path(), "--customers", "10000"},
           {dir.path(), "--customers", "-1"},
           {dir.path(), "--customers"},
           {dir.path(), "--seed", "x"},
           {dir.path(), "--install", (fs::path(dir.path()) / "none").string()},
           {dir.path(), "--colour"},
           {dir.path(), "other"}}) {
    std::ostringstream out, err;
    // `back()` on an empty list is undefined, hence the test before the argument is printed.
    EXPECT_EQ(run(args, "", today, out, err), 2) << (args.empty() ? "" : args.back());
    EXPECT_NE(err.str(), "");
  }
  // One directory serves all the cases, so this shows that none of the rejected commands wrote
  // anything.
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace fd::makedemo
