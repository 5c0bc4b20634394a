/*
 * Holds the name test to both sides: suite names in mixed case are known, while near misses are
 * not, such as LIST.S1 with a digit too few, 10NAME.TMP with a character too many, or QZD without
 * a dot.
 */
#include "platform/suite_files.h"

#include <gtest/gtest.h>

namespace fd {
namespace {

TEST(SuiteFiles, EveryFileTheSuiteReadsOrWritesIsKnownWhateverItsCase) {
  for (const char* name :
       {"CUSTOMER.QZD", "aropen.qzd", "Control.Qzd", "STMESS.QZD", "ANYTHING.QZD", "CUSTOMER.SRT", "list.s01",
        "S.S99", "TICKENT.HLP", "roster.hlp", "1NAME.TMP", "qname.tmp", "TOOL.exe", "calendar.pad", "MRGCON",
        "lpt1.prn", "FUELDESK.LCK", "fueldesk.conf"})
    EXPECT_TRUE(is_suite_file(name)) << name;
  for (const char* name : {"note.pad", "LIST.TXT", "LIST.S1", "LIST.SAB", "CUSTNAME.TMP", "NAME.TMP",
                           "10NAME.TMP", "LPT1.TXT", "MRGCON.TXT", "CUSTOMER", "QZD", "statements.pdf", ""})
    EXPECT_FALSE(is_suite_file(name)) << name;
}

}  // namespace
}  // namespace fd
