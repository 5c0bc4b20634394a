/*
 * Keeps the wording of the prompts and refusals in one place as constants, and builds the one text
 * that depends on what was typed. The constants are gathered again in a list, together with
 * refusals defined in the ledger and discount headers, so that the wording can be measured or
 * checked as a whole. A constant added here does not reach that list by itself; it has to be named
 * there too.
 */
#pragma once
// What PAYPOST shows in its message box.
#include <string>
#include <vector>

#include "common/discount.h"
#include "ledger/open_item_files.h"

namespace fd::paypost {

// The tests look for its first words, "Enter TICKET #", to tell that a line was posted or dropped
// and the next one is being asked.
inline constexpr const char* ticket_prompt =
    "Enter TICKET #,P=payment,L##=LOAD,D##=DIESEL,T##=TAXABLE,S##=SERVICE or END";
inline constexpr const char* delivery_amount_prompt = "Enter TOTAL AMOUNT] BILLING FOR DELIVERY";
inline constexpr const char* date_prompt = "enter ENTRY DATE (MM/DD/YY)";
inline constexpr const char* customer_prompt = "Enter Customer #, NAME, *ADDRESS, ADD or PHONE # ";
inline constexpr const char* gallons_prompt = "Enter AMOUNT of FUEL DELIVERED      ";
inline constexpr const char* check_prompt = "Enter CHECK # (Up to 4 characters)";
inline constexpr const char* ok_prompt = "OK?";
inline constexpr const char* price_prompt = "Enter UNIT PRICE per GALLON  ";
inline constexpr const char* state_tax_prompt = "Enter TAX AMOUNT";
inline constexpr const char* received_prompt = "Enter AMOUNT of PAYMENT";
inline constexpr const char* diesel_tax_prompt = "ENTER DIESEL TAX AMOUNT";
// Asked in place of the gallons on S and C lines, which carry an amount and no fuel.
inline constexpr const char* charge_amount_prompt = "Enter AMOUNT of CONTRACT or SERVICE CALL";
inline constexpr const char* in_tank_prompt = "Enter the amount of FUEL IN the customer TANK, before delivery";
inline constexpr const char* truck_prompt = "ENTER TRUCK NUMBER ";
inline constexpr const char* kill_refusal =
    "*** KILL IS NOT POSTED HERE - DELETE ITEMS IN THE OPEN-ITEM EDIT PROGRAM";

// Truck load.
inline constexpr const char* load_type_prompt = "Enter TYPE of FUEL LOADED ";
inline constexpr const char* load_gallons_prompt = "Enter AMOUNT of FUEL LOADED";

// Quick add.
inline constexpr const char* name_prompt = "Enter CUSTOMER NAME ";
inline constexpr const char* address_prompt = "Enter ADDRESS ";
inline constexpr const char* city_prompt = "Enter CITY ";
inline constexpr const char* state_prompt = "Enter STATE ";
inline constexpr const char* zip_prompt = "Enter ZIP CODE  ";
inline constexpr const char* phone_prompt = "Enter PHONE ";
// The examples show two forms of terms: on 100 gallons .10G takes 10.00 off, while 2% takes that
// part of the amount.
inline constexpr const char* discount_prompt = "ENTER DISCOUNT (.10G or 2%) ";
inline constexpr const char* discount_days_prompt = "ENTER days for DISCOUNT ";

// A customer number beyond the customer file: posting to it would make up a record.
inline std::string no_customer(const std::string& typed) {
  // The number is echoed as typed, so 58 reads "*** NO CUSTOMER 58 ON FILE".
  return "*** NO CUSTOMER " + typed + " ON FILE - ENTER ANOTHER CUSTOMER";
}

// Every message, with its numbers at their widest (the customer field is 11 wide).
inline std::vector<std::string> messages() {
  // Eleven nines fill the customer field, which makes that refusal 60 characters long.
  return {ticket_prompt,       delivery_amount_prompt, date_prompt,       customer_prompt,
          gallons_prompt,      check_prompt,           ok_prompt,         price_prompt,
          state_tax_prompt,    received_prompt,        diesel_tax_prompt, charge_amount_prompt,
          in_tank_prompt,      truck_prompt,           load_type_prompt,  load_gallons_prompt,
          name_prompt,         address_prompt,         city_prompt,       state_prompt,
          zip_prompt,          phone_prompt,           discount_prompt,   discount_days_prompt,
          no_customer(std::string(11, '9')), kill_refusal,
          item_refusal::file_full, item_refusal::customer_full, discount_over_charge};
}

}  // namespace fd::paypost
