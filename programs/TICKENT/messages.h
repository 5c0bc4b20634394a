/*
 * Holds the fixed wording of ticket entry as constants that the entry code names directly: field
 * prompts, questions, refusals and the quick-add prompts. messages() gathers them into one list,
 * together with refusal texts defined in the included headers. That list is written out by hand,
 * so a new constant stays out of it until it is added there too.
 */
#pragma once
// Every text ticket entry shows in the message box.
#include <string>
#include <vector>

#include "common/discount.h"
#include "ledger/open_item_files.h"

namespace fd::tickent {

// The line's prompts, by the field they ask for.
inline constexpr const char* customer_prompt =
    "Enter customer number (1 - 9999), ADD, NAME, *ADDRESS, PHONE #  or END";
inline constexpr const char* ticket_prompt = "Enter TICKET # (8 characters)          ";
inline constexpr const char* date_prompt = "enter DELIVERY/PAYMENT DATE (MM/DD/YY)";
inline constexpr const char* type_prompt =
    "Enter TYPE (I-FUEL,T-TAXABLE,D-DIESEL,K-KEROSENE,P-PAID,C-CONTRACT,S-SERVICE)";
inline constexpr const char* gallons_prompt = "ENTER AMOUNT OF FUEL DELIVERED      ";
inline constexpr const char* check_prompt = "ENTER CHECK # (Up to 4 characters)";
inline constexpr const char* ok_prompt = "OK? (Y, N or D  for DISCOUNT)";
inline constexpr const char* price_prompt = "ENTER UNIT SELLING PRICE PER GALLON  ";
inline constexpr const char* state_tax_prompt = "ENTER TAX AMOUNT";
inline constexpr const char* paid_prompt = "ENTER AMOUNT PAID";
inline constexpr const char* diesel_tax_prompt = "ENTER DIESEL TAX AMOUNT";
inline constexpr const char* amount_prompt = "Enter AMOUNT OF TRANSACTION";
inline constexpr const char* cost_prompt = "Enter COST/GALLON of fuel delivered ";
inline constexpr const char* in_tank_prompt = "Enter IN-TANK before delivery  ";

inline constexpr const char* duplicate_question = "DUPLICATE INVOICE NUMBER, OK ";
inline constexpr const char* take_discount = "TAKE DISCOUNT? ";
inline constexpr const char* press_enter = "Press ENTER to continue ";
// Shown by number_allowed for a line that is not a load when its record is below 2 or not below
// next_customer. With next_customer at 501, record 500 passes and 501 is refused.
inline constexpr const char* no_such_customer =
    "*** NO SUCH CUSTOMER: THE NUMBER IS BEYOND THE CUSTOMER FILE - TRY AGAIN";
// Said as soon as the number is typed: it is past both files, so no type can use it.
inline constexpr const char* no_customer_or_vendor = "*** NO CUSTOMER OR VENDOR HAS THAT NUMBER - TRY AGAIN";
inline constexpr const char* no_such_vendor = "*** NO SUCH VENDOR IN VENDOR.QZD - TRY AGAIN";
// Readers take such an item for deleted while its amount stays in the balance.
inline constexpr const char* kill_ticket =
    "*** A TICKET BEGINNING WITH KILL IS NOT POSTED - DELETE ITEMS IN ITEMEDIT";
// Refuses a changed row whose chosen customer differs from the customer_rec in its stored item.
inline constexpr const char* customer_kept =
    "*** A POSTED LINE KEEPS ITS CUSTOMER - KEY A NEW LINE FOR ANOTHER CUSTOMER";

// add_customer picks these by the index of its field table, so both must keep the same order and
// length: index 3 asks for the state, and the last prompt fills customer_id.
inline const std::vector<std::string> quick_add_prompts = {
    "ENTER NEW CUSTOMER NAME", "ENTER ADDRESS",        "ENTER CITY",         "ENTER 2 CHARACTER STATE ID",
    "ENTER ZIP CODE",          "ENTER FUEL TYPE USED", "ENTER PHONE NUMBER",
};

inline std::vector<std::string> messages() {
  std::vector<std::string> all = {customer_prompt,  ticket_prompt, date_prompt,       type_prompt,
                                  gallons_prompt,   check_prompt,  ok_prompt,         price_prompt,
                                  state_tax_prompt, paid_prompt,   diesel_tax_prompt, amount_prompt,
                                  cost_prompt,      in_tank_prompt};
  all.insert(all.end(), quick_add_prompts.begin(), quick_add_prompts.end());
  // The braced list needs every entry to be of one type, const char*, or the loop does not
  // compile.
  for (const char* m : {duplicate_question, take_discount, press_enter, no_such_customer,
                        no_customer_or_vendor, no_such_vendor, customer_kept, kill_ticket,
                        discount_over_charge, item_refusal::file_full, item_refusal::customer_full})
    all.emplace_back(m);
  // The duplicate question is listed a second time in its longer form, "DUPLICATE INVOICE NUMBER,
  // OK ? ".
  all.push_back(std::string(duplicate_question) + "? ");
  return all;
}

}  // namespace fd::tickent
