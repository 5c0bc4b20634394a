#pragma once
// What CLNTEDIT shows in its message box.
#include <array>
#include <string>
#include <vector>

namespace fd::clntedit {

inline constexpr const char* menu_prompt = "Enter NUMBER (1-2) or 0 to exit";
inline constexpr const char* customer_prompt = "ENTER #, CUSTOMER ID, NAME, *ADDRESS or (ADD or END)";
inline constexpr const char* item_prompt =
    "Enter the NUMBER OF THE ITEM YOU WISH TO CHANGE (1-25) or 0 to EXIT";
inline constexpr const char* bill_to_hint = "If BILL TO ADDRESS is different, enter CUSTOMER # FOR BILLING";
// Asked only when there is no customer file: a new data set is never started unasked.
inline constexpr const char* new_file_question = "START A NEW CUSTOMER FILE (Y/N)";
// Saving a customer whose master record another terminal wrote since it was shown.
inline constexpr const char* changed_question = "CHANGED ON ANOTHER TERMINAL: SAVE YOURS (Y/N)";

// Row 25: the labels of the hot keys every field takes, in their order on the row.
inline constexpr std::array<const char*, 7> hot_key_labels = {
    " ?-HELP ", " ^A-ALPHA LIST ", " ^N-# LIST ", " ^L-PHONE# ", " ^T-TICKET ", " ^O-ORDER ", " ^P-POP "};

// The hint of each item, 1-25.
inline constexpr std::array<const char*, 26> item_hints = {
    "",
    "Enter the CLIENT NAME (up to 30 characters)",
    "Enter the ADDRESS (up to 30 characters)",
    "Enter the ADDRESS (up to 30 characters)",
    // The city holds 28 characters, and its field takes as many.
    "Enter the CITY (up to 28 characters)",
    "Enter the STATE ABBREVIATION (2 characters)",
    "Enter the ZIP CODE (UP to 10 characters)",
    "Enter the PHONE NUMBER (up to 12 characters)",
    "Enter the PHONE NUMBER (up to 12 characters)",
    "Enter the K FACTOR, fuel used per degree day (0 to 50)",
    "Enter EXPIRATION DATE of maintenance contract (Or Press ENTER)",
    "Enter the CUSTOMER DELIVERY TYPE (UP to 10 characters)",
    "Enter the COMMENTS (UP to 40 characters)",
    "Enter the CUSTOMER TANK SIZE",
    "Enter the FURNACE TYPE (UP to 10 characters)",
    "Enter the NUMBER OF DAYS BETWEEN DELIVERIES (up to 2 NUMBERS)",
    "Enter the FUEL TYPE (up to 10 characters)",
    "Enter the STATE CODE FOR TAX (or (return) if NOT TAXABLE)",
    // The 76 characters of the older text do not fit the box.
    "Enter the DATE OF LAST DELIVERY (up to 8 char. It is automatically updated)",
    "Enter the G/L SALES ACCT # for posting this customers sales(1 - 9999)",
    "Enter the DATE LAST PAID (up to 8 char. This is automatically updated)",
    "Enter the DOLLAR LIMIT FOR A DELIVERY",
    "Enter the DISCOUNT for fast payment (E.G 2% = 2 percent .01G = 1 cent/gal.",
    "Enter the NUMBER of DAYS for payment to take discount",
    "Enter the COMMENTS (UP to 40 characters)",
    "Enter the COMMENTS (UP to 40 characters)",
};

// The listing's sort file is not there: Enter goes back to the menu. A typed name longer
// than the box is cut by the box.
inline std::string sort_file_missing(const std::string& name) {
  return "THE SORT FILE " + name + " IS MISSING - Press ENTER";
}

inline std::string scheduling_ticket_message(int customer_number) {
  return "SCHEDULING TICKET FOR " + std::to_string(customer_number);
}
inline std::string scheduling_ticket_written(int customer_number) {
  return scheduling_ticket_message(customer_number) + " WRITTEN";
}
inline constexpr const char* ticket_needs_customer = "*** NO CUSTOMER ON THE FORM - NO TICKET WRITTEN";
inline constexpr const char* ticket_needs_saved_customer =
    "*** SAVE THE NEW CUSTOMER FIRST - NO TICKET WRITTEN";

// Customer numbers run 1-9999.
inline constexpr int max_customers = 9999;
// Refusals shown in place of the customer prompt, whose field starts at column 57.
inline std::string no_such_customer(int customer_number) {
  return "*** NO CUSTOMER " + std::to_string(customer_number) + " IN THE FILE - TRY AGAIN";
}
inline constexpr const char* customer_file_full = "*** THE FILE HOLDS 9999 CUSTOMERS - NO MORE FIT";
// The room those have before the prompt's field.
inline constexpr std::size_t refusal_width = 54;

// Every message, with its numbers at their widest. The customer prompt is shown from
// column 5, two columns into the box.
inline std::vector<std::string> messages() {
  std::vector<std::string> all = {menu_prompt,
                                  "  " + std::string(customer_prompt),
                                  item_prompt,
                                  bill_to_hint,
                                  new_file_question,
                                  changed_question,
                                  scheduling_ticket_written(9998),
                                  ticket_needs_customer,
                                  ticket_needs_saved_customer,
                                  no_such_customer(32767),
                                  customer_file_full};
  all.push_back(sort_file_missing("B:CUSTOMER.SRT"));
  for (std::size_t i = 1; i < item_hints.size(); ++i) all.push_back(item_hints[i]);
  return all;
}

}  // namespace fd::clntedit
