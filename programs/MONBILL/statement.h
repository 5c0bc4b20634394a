#pragma once
// The layout of one statement on the printer (plain paper or pre-printed forms) or on
// the screen: header, address block, opening balance, item lines with page breaks, and
// the footer with the age columns and the messages.
#include <string>

#include "common/context.h"
#include "common/output.h"
#include "programs/MONBILL/ageing.h"
#include "records/sort_files.h"

namespace fd::monbill {

struct RunSettings {
  std::string statement_date;
  bool to_printer = false;
  bool preprinted = true;
};

class StatementLayout {
 public:
  // Printed statements are gathered in `paper`; the run hands it to the printer.
  StatementLayout(Context& ctx, const RunSettings& settings, const MessageLines& messages, GatherChannel& paper)
      : ctx_(ctx), settings_(settings), messages_(messages), paper_(paper) {}

  // Page 1 of the customer's statement: header and address block.
  void begin(int customer_record, const std::string& customer);
  void opening_balance(double amount);
  // One item line; counts towards the page.
  void item_line(const std::string& date, const std::string& ref, const std::string& description, double t);
  // On paper a full page continues on the next one.
  void page_break_check();
  void footer(const Ages& age, double balance, int dunning_level);

  int line_count() const { return line_count_; }
  int page_number() const { return page_number_; }

 private:
  template <class Write>
  void line(Write&& write);
  void header();
  void printer_address();
  void screen_address();
  void message_lines(int message);

  Context& ctx_;
  const RunSettings& settings_;
  const MessageLines& messages_;
  GatherChannel& paper_;
  int customer_record_ = 0;
  std::string customer_;
  int line_count_ = 0;
  int page_number_ = 1;
};

}  // namespace fd::monbill
