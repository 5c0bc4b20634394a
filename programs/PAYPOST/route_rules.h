#pragma once
// The arithmetic and classification of a route-report line, apart from the screen:
// which letter a ticket gives, the discount for cash collected with a delivery (the
// texts of the figures are common/figures.h). Amounts are single precision, as on the screen.
#include <string>
#include <string_view>

namespace fd::paypost {

// The letter a ticket's first character gives: a digit is a delivery ("I"), a lower-case
// letter (anything above code 92) is shifted up to its capital.
char ticket_letter(char first);

// The customer's fuel type and the letter of the ticket decide the line type: a "T"
// ticket of a diesel customer is X (stored as T, with diesel tax); a "DI" customer's
// fuel lines are D; a "K" ticket or a "KE" customer's fuel line is K. Only the fuel
// letters I and T follow the fuel type: a service call stays S, a contract charge C, a
// product letter itself. P and L lines never get here.
char reclassify(char letter, std::string_view fuel_type);

// What a delivery is offered at: gallons times the price, to the cent.
double delivery_amount(double gallons, double price);

// The discount for money collected with the line (the terms read as terms_discount
// reads them: "2%" takes two percent of the amount, ".10G" ten cents a gallon); nothing
// when the terms or days give none. A discount more than the amount refuses the line.
struct Discounted {
  bool taken = false;
  bool over_charge = false;  // the terms take more than the amount: nothing is taken
  double amount = 0;         // the amount after the discount, to the cent
};
Discounted discount_rule(double amount, double gallons, std::string_view terms, std::string_view days);

}  // namespace fd::paypost
