#include "programs/PAYPOST/route_rules.h"

#include <gtest/gtest.h>

#include <tuple>

namespace fd::paypost {
namespace {

TEST(RouteRules, TicketLetterAndLineType) {
  struct Case {
    char first;
    const char* fuel_type;
    char letter, type;
  };
  const Case cases[] = {
      {'1', "", 'I', 'I'},
      {'t', "", 'T', 'T'},
      {'T', "DIESEL", 'T', 'X'},
      {'T', "D2", 'T', 'X'},
      {'9', "DIESEL", 'I', 'D'},
      {'K', "", 'K', 'K'},
      {'1', "KEROSENE", 'I', 'K'},
      {'T', "KEROSENE", 'T', 'K'},
      {'Z', "", 'Z', 'Z'},
      {'d', "", 'D', 'D'},
      {'1', "D2", 'I', 'I'},
      // Only fuel lines follow the fuel type: a service call, a contract charge, a
      // product letter or an explicit diesel ticket keep their letter.
      {'S', "DI", 'S', 'S'},
      {'C', "DIESEL", 'C', 'C'},
      {'S', "KEROSENE", 'S', 'S'},
      {'C', "KEROSENE", 'C', 'C'},
      {'Z', "DIESEL", 'Z', 'Z'},
      {'D', "KEROSENE", 'D', 'D'},
  };
  for (const Case& c : cases) {
    char letter = ticket_letter(c.first);
    EXPECT_EQ(letter, c.letter) << c.first;
    EXPECT_EQ(reclassify(letter, c.fuel_type), c.type) << c.first << " " << c.fuel_type;
  }
}

TEST(RouteRules, DeliveryAmountToTheCent) {
  // 5 times 27.12332 is 135.6166, offered as 135.62; the f suffix matches the single-precision
  // result.
  EXPECT_EQ(delivery_amount(5, 27.12332), 135.62f);
  EXPECT_EQ(delivery_amount(150, 1.099), 164.85f);
}

TEST(RouteRules, DiscountForCashWithTheDelivery) {
  struct Case {
    const char* terms;
    const char* days;
    double amount, gallons;
    bool taken;
    double result;
  };
  // Two percent of 109.90 is 2.198, and the 107.702 left is kept as 107.70. Ten cents a gallon on
  // no gallons takes nothing off, so taken stays false.
  const Case cases[] = {
      {".10G", "10", 120, 100, true, 110},     {"2%", "10", 200, 0, true, 196},
      {"2%", "10", 109.9, 100, true, 107.7},   {".02%", "10", 200, 0, true, 199.96},
      {"5", "10", 200, 100, true, 195},        {".03", "10", 120, 100, true, 117},
      {"2%", "  ", 200, 0, false, 0},          {"2%", "0", 200, 0, false, 0},
      {"0%", "10", 200, 0, false, 0},          {".10G", "10", 50, 0, false, 0},
      {"      ", "10", 200, 100, false, 0},
  };
  for (const Case& c : cases) {
    Discounted d = discount_rule(c.amount, c.gallons, c.terms, c.days);
    EXPECT_EQ(d.taken, c.taken) << c.terms << " " << c.days;
    EXPECT_FALSE(d.over_charge) << c.terms;
    if (c.taken) {
      EXPECT_FLOAT_EQ(static_cast<float>(d.amount), static_cast<float>(c.result)) << c.terms;
    }
  }
}

TEST(RouteRules, ADiscountMoreThanTheAmountIsRefused) {
  // The discounts are 10 on 5, 60 on 40 and 5 on 3.
  for (auto [terms, amount, gallons] : {std::tuple{".10G", 5.0, 100.0}, {"150%", 40.0, 0.0}, {"5", 3.0, 0.0}}) {
    Discounted d = discount_rule(amount, gallons, terms, "10");
    EXPECT_TRUE(d.over_charge) << terms;
    EXPECT_FALSE(d.taken) << terms;
  }
  // All of it may go: 100 percent leaves nothing to pay.
  Discounted all = discount_rule(40, 0, "100%", "10");
  EXPECT_TRUE(all.taken);
  EXPECT_EQ(all.amount, 0);
}

}  // namespace
}  // namespace fd::paypost
