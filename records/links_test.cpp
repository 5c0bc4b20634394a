/*
 * Pins the exact bytes of link entries, headers and sentinels, and the order of keys for both file
 * shapes.
 */
#include "records/links.h"

#include <gtest/gtest.h>

namespace fd {
namespace {

TEST(LinkRecords, EntriesHeadersAndSentinels) {
  // 258 is 0x0102, and the low byte goes first, hence 02 01.
  EXPECT_EQ(link_entry(LinkKind::Name, "ADAMS", 258), "ADAMS" + std::string(25, ' ') + "\x02\x01");
  // The explicit length 16 keeps the NUL high byte, where a plain literal would end.
  EXPECT_EQ(link_entry(LinkKind::Id, "555-1234", 3), std::string("555-1234    \x03\0  ", 16));
  EXPECT_EQ(link_entry(LinkKind::Id, "1234567890123", 3).substr(0, 12), "123456789012");
  EXPECT_EQ(link_header(LinkKind::Name, 5), std::string(30, ' ') + "\x05" + std::string(1, '\0'));
  EXPECT_EQ(sentinel_key(LinkKind::Id), "~~~~~~~~~~  ");
  EXPECT_EQ(sentinel_key(LinkKind::Name), std::string(30, '~'));
}

TEST(LinkRecords, KeysCompareAsCodePageBytes) {
  EXPECT_LT(compare_link_keys(LinkKind::Name, "Z", "a"), 0);       // upper case before lower case
  EXPECT_LT(compare_link_keys(LinkKind::Name, "9", "A"), 0);       // digits before letters
  EXPECT_LT(compare_link_keys(LinkKind::Name, " Z", "A"), 0);      // a leading space first
  EXPECT_LT(compare_link_keys(LinkKind::Name, "~~~", "\x80"), 0);  // the upper half after "~"
  EXPECT_LT(compare_link_keys(LinkKind::Name, "AB", "ABC"), 0);    // a prefix sorts first
  EXPECT_EQ(compare_link_keys(LinkKind::Id, std::string("55\0", 3), "55 "), 0);
  // The same pair under the name rule, where NUL stays 0 and sorts before a space (32).
  EXPECT_LT(compare_link_keys(LinkKind::Name, std::string("55\0", 3), "55 "), 0);
}

}  // namespace
}  // namespace fd
