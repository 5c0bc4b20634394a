// Records as values: every byte an old file may hold comes back through decode and
// encode, and a value built in code is stored as the field tables store it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "records/customer.h"
#include "records/open_items.h"

namespace fd {
namespace {

// Small deterministic generator so a failing record can be replayed.
struct Lcg {
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  unsigned char next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<unsigned char>(state >> 56);
  }
  std::string record(int length) {
    std::string r(static_cast<std::size_t>(length), '\0');
    for (char& c : r) c = static_cast<char>(next());
    return r;
  }
};

template <class Decode>
void expect_round_trips(const std::string& record, Decode decode, const char* what) {
  const auto value = decode(record);
  EXPECT_EQ(encode(value), record) << what;
  EXPECT_EQ(decode(encode(value)), value) << what;
}

// Any bytes at all: MBF numbers whose exponent is 0 but whose fraction bytes are not,
// doubles with fraction bits an IEEE double cannot hold, NULs and CP437 in texts.
TEST(RecordValues, ArbitraryRecordsComeBackByteForByte) {
  Lcg random;
  for (int n = 0; n < 500; ++n) {
    expect_round_trips(random.record(item::record_length), decode_item, "item");
    expect_round_trips(random.record(customer::record_length), decode_customer, "customer");
    expect_round_trips(random.record(annex::record_length), decode_annex, "annex");
  }
}

TEST(RecordValues, OddNumbersKeepTheirBitPatterns) {
  std::string r = new_item_record();
  // A double whose lowest fraction bits are set: read as a double it is rounded, but the
  // value keeps the stored bytes.
  const std::string odd_double("\x07\x00\x00\x00\x00\x00\x20\x88", 8);
  r.replace(static_cast<std::size_t>(item::amount.offset), 8, odd_double);
  // A zero with stray fraction bytes.
  const std::string odd_zero("\x12\x34\x56\x00", 4);
  r.replace(static_cast<std::size_t>(item::gallons.offset), 4, odd_zero);
  const Item it = decode_item(r);
  EXPECT_EQ(it.amount, MbfDouble::of_bytes(odd_double));
  EXPECT_NE(it.amount, MbfDouble(it.amount.value()));
  EXPECT_EQ(it.gallons.value(), 0);
  EXPECT_NE(it.gallons, MbfSingle(0));
  EXPECT_EQ(encode(it), r);

  // A new annex record holds four spaces where the ageing amount goes.
  const Annex a = decode_annex(new_annex_record());
  EXPECT_EQ(a.age_amount, MbfSingle::of_bytes("    "));
  EXPECT_EQ(encode(a), new_annex_record());
  // A record cut short reads as if padded with NULs, as a read past the end does.
  EXPECT_EQ(encode(decode_item(r.substr(0, 30))), r.substr(0, 30) + std::string(34, '\0'));
}

TEST(RecordValues, DefaultsAreTheNewRecords) {
  std::string item(item::record_length, ' ');
  item.replace(0, 2, 2, '\0');     // customer_rec
  item.replace(21, 8, 8, '\0');    // amount
  item.replace(31, 24, 24, '\0');  // the six singles
  EXPECT_EQ(encode(Item{}), item);
  std::string master(customer::record_length, ' ');
  master.replace(0, 26, 26, '\0');  // furnace type to reserve; bill_to is left spaces
  master.replace(216, 4, 4, '\0');  // k_factor
  master.replace(236, 2, 2, '\0');  // gl_account
  master.replace(240, 2, 2, '\0');  // delivery_days
  master.replace(252, 4, 4, '\0');  // budget_limit
  EXPECT_EQ(encode(CustomerMaster{}), master);
  EXPECT_EQ(encode(Annex{}), std::string(annex::record_length, ' '));
}

// A value decodes and encodes through the same field table the programs read and write.
TEST(RecordValues, FieldsAreWhereTheLayoutPutsThem) {
  std::string r = new_item_record();
  item::customer_rec.set(r, 7);
  item::ticket.set(r, "1001");
  item::item_date.set(r, "01/15/91");
  item::item_type.set(r, "D");
  item::amount.set(r, 164.85);
  item::truck.set(r, "T2");
  item::price_per_gal.set(r, 1.099);
  item::gallons.set(r, 150);
  item::state_tax.set(r, 9.89);
  item::diesel_tax.set(r, 1);
  item::cost_per_gal.set(r, 0.7);
  item::in_tank.set(r, 20);
  item::load_product.set(r, "DL");
  const Item built{.customer_rec = 7,
                   .ticket = "1001",
                   .item_date = "01/15/91",
                   .item_type = 'D',
                   .amount = 164.85,
                   .truck = "T2",
                   .price_per_gal = 1.099,
                   .gallons = 150,
                   .state_tax = 9.89,
                   .diesel_tax = 1,
                   .cost_per_gal = 0.7,
                   .in_tank = 20,
                   .load_product = "DL"};
  EXPECT_EQ(encode(built), r);
  const Item read = decode_item(r);
  EXPECT_EQ(read.ticket, "1001    ");
  EXPECT_EQ(read.amount.value(), item::amount.get(r));
  EXPECT_EQ(read.in_tank.value(), 20);
  EXPECT_EQ(item_total(read), item_total(r));
  EXPECT_EQ(item_total(read, Arithmetic::single), item_total(r, Arithmetic::single));

  std::string m = new_customer_record();
  customer::client_name.set(m, "ADAMS");
  customer::tank_size.set(m, 275);
  customer::budget_limit.set(m, 1200);
  customer::last_paid.set(m, "01/02/91");
  EXPECT_EQ(encode(CustomerMaster{
                .tank_size = 275, .client_name = "ADAMS", .last_paid = "01/02/91", .budget_limit = 1200}),
            m);
  std::string a = new_annex_record();
  annex::open_balance.set(a, "  120.50");
  annex::age_amount.set(a, 75.25);
  EXPECT_EQ(encode(Annex{.open_balance = "  120.50", .age_amount = 75.25}), a);
  EXPECT_EQ(decode_annex(a).age_amount.value(), 75.25);
}

// A quick add's city is keyed 30 wide over the city and the bill-to number: the value
// stores it as the overlaid text field does, its 29th and 30th characters included.
TEST(RecordValues, CityLineFillsTheBillToBytes) {
  for (const char* city :
       {"SPRINGFIELD", "", "WEST SPRINGFIELD-BY-THE-RIVER", "NORTH BROOKFIELD CENTER VILLES"}) {
    std::string r = new_customer_record();
    customer::city_line.set(r, city);
    CustomerMaster c;
    set_city_line(c, city);
    EXPECT_EQ(encode(c), r) << city;
  }
}

}  // namespace
}  // namespace fd
