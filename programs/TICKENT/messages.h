#pragma once
// Every text ticket entry shows in the message box.
#include <string>
#include <vector>

#include "common/discount.h"
#include "ledger/open_item_files.h"

namespace fd::tickent {

inline const std::vector<std::string> prompts = {
    "",
    "Enter customer number (1 - 9999), ADD, NAME, *ADDRESS, PHONE #  or END",
    "Enter TICKET # (8 characters)          ",
    "enter DELIVERY/PAYMENT DATE (MM/DD/YY)",
    "Enter TYPE (I-FUEL,T-TAXABLE,D-DIESEL,K-KEROSENE,P-PAID,C-CONTRACT,S-SERVICE)",
    "ENTER AMOUNT OF FUEL DELIVERED      ",
    "ENTER CHECK # (Up to 4 characters)",
    "OK? (Y, N or D  for DISCOUNT)",
    "ENTER UNIT SELLING PRICE PER GALLON  ",
    "ENTER TAX AMOUNT",
    "ENTER AMOUNT PAID",
    "ENTER DIESEL TAX AMOUNT",
    "Enter AMOUNT OF TRANSACTION",
    "Enter COST/GALLON of fuel delivered ",
    "Enter IN-TANK before delivery  ",
};

inline constexpr const char* duplicate_question = "DUPLICATE INVOICE NUMBER, OK ";
inline constexpr const char* take_discount = "TAKE DISCOUNT? ";
inline constexpr const char* press_enter = "Press ENTER to continue ";
inline constexpr const char* no_such_customer =
    "*** NO SUCH CUSTOMER: THE NUMBER IS BEYOND THE CUSTOMER FILE - TRY AGAIN";
inline constexpr const char* no_such_vendor = "*** NO SUCH VENDOR IN VENDOR.QZD - TRY AGAIN";
// Readers take such an item for deleted while its amount stays in the balance.
inline constexpr const char* kill_ticket =
    "*** A TICKET BEGINNING WITH KILL IS NOT POSTED - DELETE ITEMS IN ITEMEDIT";
inline constexpr const char* customer_kept =
    "*** A POSTED LINE KEEPS ITS CUSTOMER - KEY A NEW LINE FOR ANOTHER CUSTOMER";

inline const std::vector<std::string> quick_add_prompts = {
    "ENTER NEW CUSTOMER NAME", "ENTER ADDRESS",        "ENTER CITY",         "ENTER 2 CHARACTER STATE ID",
    "ENTER ZIP CODE",          "ENTER FUEL TYPE USED", "ENTER PHONE NUMBER",
};

inline std::vector<std::string> messages() {
  std::vector<std::string> all(prompts.begin() + 1, prompts.end());
  all.insert(all.end(), quick_add_prompts.begin(), quick_add_prompts.end());
  for (const char* m : {duplicate_question, take_discount, press_enter, no_such_customer, no_such_vendor,
                        customer_kept, kill_ticket, discount_over_charge, item_refusal::file_full,
                        item_refusal::customer_full})
    all.emplace_back(m);
  all.push_back(std::string(duplicate_question) + "? ");
  return all;
}

}  // namespace fd::tickent
