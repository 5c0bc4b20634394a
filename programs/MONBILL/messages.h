/*
 * Keeps the fixed texts of the statement dialogue in one place, as constants for the code that
 * shows them and as a list from messages().
 */
#pragma once
// What MONBILL shows in its message box.
#include <string>
#include <vector>

namespace fd::monbill {

inline constexpr const char* sales_question = "DO YOU WISH TO CHANGE YOUR SALES MESSAGE";
inline constexpr const char* dunning_question = "DO YOU WISH TO CHANGE YOUR DUNNING MESSAGES";
// The numbers offered are the slots of MessageLines that message_step edits; slot 0 is the sales
// message.
inline constexpr const char* which_question = "WHICH MESSAGE (1=CURRENT, 2=30 DAYS, 3=60 DAYS, 4=OVER 90)";
inline constexpr const char* message_hint =
    "Enter your message, Start on the left, It will automatically be centered";
inline constexpr const char* date_hint = "Enter the STATEMENT DATE, This will be used to age the RECEIVABLES";
inline constexpr const char* output_hint = "Enter S to DISPLAY ON SCREEN  or P to PRINT STATMENTS";
inline constexpr const char* sort_hint = "You may print statements from a PRESORTED CUSTOMER FILE";
inline constexpr const char* range_hint = "You may SELECT CUSTOMER RANGES for statements";
inline constexpr const char* end_pause = "Press ENTER when ready";
// ask_date blanks this text by its own length once a date is accepted, so a new wording still
// clears fully.
inline constexpr const char* bad_date = "BAD DATE";

// Every message; the three questions are asked in the box and followed by "? ".
inline std::vector<std::string> messages() {
  // end_pause gets no "? " because the run asks for it with that suffix turned off.
  return {std::string(sales_question) + "? ",
          std::string(dunning_question) + "? ",
          std::string(which_question) + "? ",
          message_hint,
          date_hint,
          output_hint,
          sort_hint,
          range_hint,
          end_pause};
}

}  // namespace fd::monbill
