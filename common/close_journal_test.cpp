/*
 * Checks that a close journal written out as text reads back entry for entry, and that a copy with
 * its end missing gives no entries at all.
 */
#include "common/close_journal.h"

#include <gtest/gtest.h>

namespace fd {
namespace {

TEST(CloseJournal, OnlyAWholeJournalIsRead) {
  const std::vector<JournalRename> renames{
      {"B:AROPEN.NEW", "B:AROPEN.QZD", close_mark("new items"), "B:YEAREND\\261130\\AROPEN.QZD"},
      {"AROLINK.NEW", "AROLINK.QZD", close_mark(""), "B:YEAREND\\261130\\AROLINK.QZD"}};
  const std::string whole = journal_text(renames);
  const auto back = read_journal(whole);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].from, "B:AROPEN.NEW");
  EXPECT_EQ(back[0].to, "B:AROPEN.QZD");
  EXPECT_EQ(back[1].mark, close_mark(""));
  EXPECT_EQ(back[1].backup, "B:YEAREND\\261130\\AROLINK.QZD");
  // The last cut drops only the final character, so a journal one byte short must already read as
  // empty.
  for (std::size_t cut : {std::size_t{0}, std::size_t{10}, whole.size() - 7, whole.size() - 1})
    EXPECT_TRUE(read_journal(whole.substr(0, cut)).empty()) << cut;
  EXPECT_NE(close_mark("abc"), close_mark("abd"));
  EXPECT_NE(close_mark("abc"), close_mark("abc "));
}

}  // namespace
}  // namespace fd
