// Every text the programs show in their message box fits it: 75 characters from row 23,
// column 3, with its numbers at their widest. A program lists its texts in its
// messages.h; add the list here when a program is added.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/data_lock.h"
#include "common/help.h"
#include "common/file_replace.h"
#include "common/screen_helpers.h"
#include "common/close_journal.h"
#include "ledger/posting.h"
#include "lookup/namrtn.h"
#include "ledger/year_end.h"
#include "outside/messages.h"
#include "poptools/messages.h"
#include "programs/CLNTEDIT/messages.h"
#include "programs/DUELIST/messages.h"
#include "programs/HEATLOG/messages.h"
#include "programs/YEAREND/messages.h"
#include "programs/HISTVIEW/messages.h"
#include "programs/ITEMEDIT/messages.h"
#include "programs/KEYORDER/messages.h"
#include "programs/MONBILL/messages.h"
#include "programs/NAMEIDX/messages.h"
#include "programs/OVERDUE/messages.h"
#include "programs/PAYLOG/messages.h"
#include "programs/PAYPOST/messages.h"
#include "programs/ROSTER/messages.h"
#include "programs/STREETIX/messages.h"
#include "programs/TICKENT/messages.h"
#include "ledger/open_item_files.h"
#include "schedule/messages.h"
#include "records/sort_files.h"

namespace fd {
namespace {

struct ProgramMessages {
  const char* program;
  std::vector<std::string> texts;
};

std::vector<ProgramMessages> every_program() {
  return {
      {"HUBMENU/CAREMENU", menu_text::messages()},
      {"CLNTEDIT", clntedit::messages()},
      {"HEATLOG", heatlog::messages()},
      {"DUELIST", duelist::messages()},
      {"MONBILL", monbill::messages()},
      {"ITEMEDIT", itemedit::messages()},
      {"NAMEIDX", nameidx::messages()},
      {"ROSTER", roster::messages()},
      {"PAYLOG", paylog::messages()},
      {"HISTVIEW", histview::messages()},
      {"KEYORDER", keyorder::messages()},
      {"OVERDUE", overdue::messages()},
      {"PAYPOST", paypost::messages()},
      {"STREETIX", streetix::messages()},
      {"TICKENT", tickent::messages()},
      {"YEAREND", yearend::messages()},
      {"delivery order", schedule::messages()},
      {"pop-up tools", poptools::messages()},
      {"posting",
       {item_refusal::file_full, item_refusal::customer_full, balance_refusal, posted_unfinished(255)}},
      {"data lock", data_lock::widest_questions()},
      {"start notes", {year_end::item_file_warning(item::last_record + 1), [] {
                         ItemLinks full;
                         full.last_slot = item_link::slots - year_end::warn_free_slots + 1;
                         return year_end::link_record_warning(full);
                       }()}},
      {"close journal", {close_journal::unfinished}},
      {"file replace",
       {not_replaced_message("B:CUSTOMER.SRT", failure::disk_full),
        not_replaced_message("B:CUSNAME.QZD", failure::device_io_error),
        not_replaced_message("B:STMESS.QZD", failure::permission_denied),
        not_replaced_message(std::string(200, 'N'), failure::device_io_error)}},
      {"customer lookup", {no_customer_found_message(std::string(200, 'W'))}},
      {"sort file", {sort_file_cut_message("B:CUSTOMER.SRT"), sort_file_cut_message(std::string(200, 'N'))}},
  };
}

// One prompt of the system's own (ticket entry's list of types) is 77 characters: it is
// shown from column 2, inside the box; nothing may be wider than that.
TEST(Messages, EveryMessageFitsTheMessageBox) {
  for (const ProgramMessages& p : every_program())
    for (const std::string& text : p.texts) {
      EXPECT_LE(text.size(), message_box_inner_width)
          << p.program << ": \"" << text << "\" is " << text.size() << " characters";
      if (text.size() > message_width) {
        EXPECT_EQ(text, "Enter TYPE (I-FUEL,T-TAXABLE,D-DIESEL,K-KEROSENE,P-PAID,C-CONTRACT,S-SERVICE)")
            << p.program << ": only the system's own wide prompt may pass 75 characters";
      }
    }
}

// The help files of the installation are shown in the help viewer's frame: a longer
// line would lose its end.
TEST(Messages, EveryHelpLineFitsTheHelpFrame) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(FUELDESK_SOURCE_DIR) + "/install"))
    if (entry.path().extension() == ".HLP") files.push_back(entry.path());
  ASSERT_FALSE(files.empty()) << "no help files in install/";
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::istringstream lines(text.str());
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      EXPECT_LE(line.size(), help_line_width)
          << file.filename() << " line " << number << ": \"" << line << "\"";
      // A tab or a byte above "~" would not take the one cell the frame counts it as.
      for (const char c : line)
        EXPECT_TRUE(c >= ' ' && c <= '~') << file.filename() << " line " << number << ": byte " << int(c);
    }
  }
}

std::string help_text(const std::string& program) {
  std::ifstream in(std::string(FUELDESK_SOURCE_DIR) + "/install/" + program + ".HLP", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A help file names every key its screen's row 25 offers, as the row labels it (" ^A-ALPHA
// LIST " is ^A), and the entry screens' keys a clerk cannot see there.
TEST(Messages, EveryHelpFileNamesTheKeysOfItsScreen) {
  struct Screen {
    const char* program;
    std::vector<std::string> keys;
  };
  std::vector<std::string> row_25;
  for (const std::string label : clntedit::hot_key_labels) {
    const std::size_t from = label.find_first_not_of(' ');
    row_25.push_back(label.substr(from, label.find('-') - from));
  }
  ASSERT_EQ(row_25.front(), "?");
  const std::vector<Screen> screens = {
      {"CLNTEDIT", row_25},
      {"CLNTEDIT", {"Esc", "@", "Page Up", "Right"}},
      {"TICKENT", {"Ctrl+O", "Ctrl+P", "Esc", "@", "Up", "PgUp", "Right", "?"}},
      {"PAYPOST", {"Ctrl+O", "Ctrl+P", "Esc", "@", "Up", "Right"}},
      {"ITEMEDIT", {"Ctrl+O", "Ctrl+P", "Esc", "@", "Up", "PgUp", "Right", "?"}},
  };
  for (const Screen& s : screens) {
    const std::string text = help_text(s.program);
    ASSERT_FALSE(text.empty()) << s.program;
    for (const std::string& key : s.keys)
      EXPECT_NE(text.find(key), std::string::npos) << s.program << ".HLP does not name " << key;
  }
}

}  // namespace
}  // namespace fd
