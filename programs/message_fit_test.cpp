// Every text the programs show in their message box fits it: 75 characters from row 23,
// column 3, with its numbers at their widest. A program lists its texts in its
// messages.h; add the list here when a program is added.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/screen_helpers.h"
#include "outside/messages.h"
#include "programs/HEATLOG/messages.h"
#include "programs/ITEMEDIT/messages.h"
#include "programs/NAMEIDX/messages.h"
#include "programs/STREETIX/messages.h"
#include "records/open_items.h"

namespace fd {
namespace {

struct ProgramMessages {
  const char* program;
  std::vector<std::string> texts;
};

std::vector<ProgramMessages> every_program() {
  return {
      {"HUBMENU/CAREMENU", menu_text::messages()},
      {"HEATLOG", heatlog::messages()},
      {"ITEMEDIT", itemedit::messages()},
      {"NAMEIDX", nameidx::messages()},
      {"STREETIX", streetix::messages()},
      {"posting", {item_refusal::file_full, item_refusal::customer_full}},
  };
}

TEST(Messages, EveryMessageFitsTheMessageBox) {
  for (const ProgramMessages& p : every_program())
    for (const std::string& text : p.texts)
      EXPECT_LE(text.size(), message_width) << p.program << ": \"" << text << "\" is " << text.size()
                                            << " characters";
}

}  // namespace
}  // namespace fd
