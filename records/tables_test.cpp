/*
 * Exercises the record readers and writers on real files. Each test makes its own DataDir, fills
 * it through Ledger or with raw records where needed, calls the function under test through a
 * PosixFileSystem on that directory, then compares the returned values or the bytes left on disk.
 * The byte comparisons pin down field offsets, padding and the header's next free record, so a
 * change of layout shows up here. In the append tests the order of calls matters, as an append
 * builds on the file the earlier ones left.
 */
#include "records/tables.h"

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "records/data_file.h"
#include "testing/ledger.h"

namespace fd {
namespace {

using testing::DataDir;
using testing::Ledger;

TEST(Products, LoadedInFileOrderAndFoundByFirstMatch) {
  DataDir data;
  Ledger(data).products({{.code = "I", .taxable = "N", .name = "FUEL OIL", .tax = {"", "", "", ""}},
                         {.code = "D", .taxable = "Y", .name = "DIESEL FUEL", .tax = {".05G", ".02", "", ""}},
                         {.code = "D", .taxable = "N", .name = "SECOND DIESEL"}});
  PosixFileSystem fs(data.dir());
  std::vector<Product> products = load_products(fs);
  ASSERT_EQ(products.size(), 3u);
  EXPECT_EQ(products[1].product_taxable, "Y");
  // Loaded text keeps its blank padding, 20 characters for the name and 8 for a tax column, so the
  // expected strings must carry the blanks.
  EXPECT_EQ(products[1].product_name, "DIESEL FUEL         ");
  EXPECT_EQ(products[1].tax[0], ".05G    ");
  EXPECT_EQ(find_product(products, "D"), 1u);
  EXPECT_EQ(find_product(products, "K"), std::nullopt);

  // 200 gallons at 300.00: 0.05 a gallon and 2 percent of the amount.
  EXPECT_DOUBLE_EQ(product_tax(products[1], 200, 300), 16.0);
  EXPECT_DOUBLE_EQ(product_tax(products[0], 200, 300), 0.0);
}

TEST(Products, ColumnsOfZeroOrLessCountNothing) {
  // The tax is taken on 10 gallons and an amount of 50: .1 has no G and takes 10 percent of 50,
  // while 0.25G takes 0.25 on each gallon.
  Product p{"K", "N", "KEROSENE", {"-0.5G", "0", ".1", "0.25G"}};
  EXPECT_DOUBLE_EQ(product_tax(p, 10, 50), 5.0 + 2.5);
  DataDir data;
  PosixFileSystem fs(data.dir());
  EXPECT_TRUE(load_products(fs).empty());
  EXPECT_FALSE(data.file_exists(prodtabl_file_name));
}

struct TaxCase {
  // Becomes part of the test's name through the generator below, so it must be unique and hold
  // only letters and digits.
  const char* name;
  const char* file;
  const char* state;
  std::optional<double> state_rate;
  std::optional<double> diesel_rate;
};

class StateTaxCases : public ::testing::TestWithParam<TaxCase> {};

// The scan takes code and rate pairs in file order and stops at the wanted state, so a DI pair
// counts only when it comes earlier. With DI,.25 ahead of NY,.07 both rates are set; the other way
// round diesel_rate stays nullopt.
TEST_P(StateTaxCases, ReadsUpToTheState) {
  const TaxCase& c = GetParam();
  DataDir data;
  Ledger(data).state_tax(c.file);
  StateTax t = lookup_state_tax(PosixFileSystem(data.dir()), c.state);
  EXPECT_EQ(t.state_rate, c.state_rate);
  EXPECT_EQ(t.diesel_rate, c.diesel_rate);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StateTaxCases,
    ::testing::Values(TaxCase{"DieselAfterTheStateIsNotRead", "NY,.07\r\nDI,.25\r\n", "NY", 0.07,
                              std::nullopt},
                      TaxCase{"DieselBeforeTheState", "DI,.25\r\nNY,.07\r\n", "NY", 0.07, 0.25},
                      TaxCase{"QuotedValuesOnOneLine", "\"CT\",\".06\",\"NY\",.07", "NY", 0.07, std::nullopt},
                      TaxCase{"BlanksAroundValues", "  CT , .06 \n NY ,.075\n", "NY", 0.075, std::nullopt},
                      TaxCase{"StateNotListed", "CT,.06\r\nDI,.3\r\n", "NY", std::nullopt, 0.3},
                      TaxCase{"CodeWithoutRateEndsTheScan", "CT,.06\r\nNY", "NY", std::nullopt, std::nullopt},
                      TaxCase{"EmptyFile", "", "NY", std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StateTax, MissingFileIsFileNotFound) {
  DataDir data;
  try {
    lookup_state_tax(PosixFileSystem(data.dir()), "NY");
    // Reached only when the lookup returns normally, as it does for an empty file; a missing file
    // has to throw instead.
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.number, failure::file_not_found);
  }
}

TEST(Vendors, LastLoadDateKeepsTheRestOfTheRecord) {
  DataDir data;
  // Filling the record with one letter makes a stray write outside the eight date bytes at offset
  // 220 visible.
  std::string other(256, 'x');
  data.write_record(vendor_file_name, 256, 3, other);
  PosixFileSystem fs(data.dir());
  record_vendor_load(fs, 3, "02/03/91");
  std::string expected = other;
  expected.replace(220, 8, "02/03/91");
  EXPECT_EQ(read_vendor(fs, 3), expected);
  EXPECT_EQ(vendor::vendor_name.get(read_vendor(fs, 3)), std::string(30, 'x'));
}

TEST(Payables, WrittenAtTheNextRecordThenTheHeader) {
  DataDir data;
  PosixFileSystem fs(data.dir());
  EXPECT_EQ(append_payable(fs, 4, "L77", "03/04/91", 1234.5), 2);
  EXPECT_EQ(append_payable(fs, 5, "L78", "03/05/91", 10), 3);

  // Starts from zero bytes because the fields that are not set below must be zero in the stored
  // record too.
  std::string expected(64, '\0');
  payable::vendor_rec.set(expected, 4);
  expected.replace(4, 8, "L77     ");
  expected.replace(12, 8, "03/04/91");
  expected[20] = 'I';
  payable::amount.set(expected, 1234.5);
  EXPECT_EQ(data.record(pyopen_file_name, 64, 2), expected);
  const std::string header = data.record(pyopen_file_name, 64, 1);
  // Records 2 and 3 are taken, so the next free record is 4, low byte first and followed by
  // blanks. The length 8 is given because the literal holds a zero byte that would otherwise end
  // it.
  EXPECT_EQ(header.substr(4, 8), std::string("\x04\0      ", 8));
  EXPECT_EQ(data.file_bytes(pyopen_file_name).size(), 3u * 64);
}

TEST(Schedule, HeaderIsTrustedUnlessBelowTwo) {
  DataDir data;
  PosixFileSystem fs(data.dir());
  EXPECT_EQ(append_order(fs, 8, "fill", 1.05, "01-15-91"), 2);
  EXPECT_EQ(order::header_next_free.get(data.record(schedule_file_name, 32, 1)), 3);

  const std::string order = data.record(schedule_file_name, 32, 2);
  EXPECT_EQ(order::customer_rec.get(order), 8);
  EXPECT_EQ(order.substr(2, 8), "01-15-91");
  EXPECT_EQ(order.substr(11, 4), "fill");
  EXPECT_FLOAT_EQ(static_cast<float>(order::price.get(order)), 1.05f);

  // A header pointing past the end is followed; one below 2 falls back to the length.
  std::string h(32, ' ');
  order::header_next_free.set(h, 6);
  data.write_record(schedule_file_name, 32, 1, h);
  // Only record 2 is in use, yet the order goes to 6 as the header says. The file is then six
  // records long, which is why the append after the header is set to 0 lands at 7.
  EXPECT_EQ(append_order(fs, 9, "200 GALLONS", 0.99, "01-16-91"), 6);
  EXPECT_EQ(data.record(schedule_file_name, 32, 6).substr(11, 4), "200 ");
  order::header_next_free.set(h, 0);
  data.write_record(schedule_file_name, 32, 1, h);
  EXPECT_EQ(append_order(fs, 9, "FILL", 1, "01-16-91"), 7);
}

// Orders appended together land where one at a time would, and read back in file order
// up to the next free record (the header's, or the file's end when it points past it).
TEST(Schedule, OrdersAppendedTogetherReadBack) {
  DataDir data;
  PosixFileSystem fs(data.dir());
  EXPECT_EQ(append_order(fs, 5, "250", 1.1, "01-14-91"), 2);
  EXPECT_EQ(append_orders(fs, {7, 3, 9}, "FILL", 0, "01-15-91"), 3);
  EXPECT_EQ(append_orders(fs, {}, "FILL", 0, "01-15-91"), 0);
  // One order and then three fill records 2 to 5, so 6 is next; the empty batch leaves the header
  // as it was.
  EXPECT_EQ(order::header_next_free.get(data.record(schedule_file_name, 32, 1)), 6);
  std::vector<Order> orders = read_orders(fs);
  ASSERT_EQ(orders.size(), 4u);
  EXPECT_EQ(orders[0].order_text, "250 ");
  EXPECT_FLOAT_EQ(orders[0].price, 1.1f);
  const int records[] = {7, 3, 9};
  for (int i = 0; i < 3; ++i) {
    const Order& o = orders[static_cast<std::size_t>(i + 1)];
    EXPECT_EQ(o.record, i + 3);
    EXPECT_EQ(o.customer_rec, records[i]);
    EXPECT_EQ(o.date_taken, "01-15-91");
    EXPECT_EQ(o.order_text, "FILL");
    EXPECT_EQ(o.price, 0.0f);
  }

  struct Case {
    int header;
    std::size_t read;
  };
  // With records 2 to 5 filled, a header of 4 stops the reading after record 3. Both 0 and 40 are
  // unusable as an end and give all four orders.
  for (const Case c : {Case{4, 2}, Case{0, 4}, Case{40, 4}}) {
    std::string h = data.record(schedule_file_name, 32, 1);
    order::header_next_free.set(h, c.header);
    data.write_record(schedule_file_name, 32, 1, h);
    EXPECT_EQ(read_orders(fs).size(), c.read) << c.header;
  }
  EXPECT_TRUE(read_orders(PosixFileSystem(DataDir().dir())).empty());
}

}  // namespace
}  // namespace fd
