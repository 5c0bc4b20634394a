#include "records/layouts.h"

#include <gtest/gtest.h>

#include <set>

#include "records/degdays.h"

namespace fd {
namespace {

// Every registered layout: fields inside the record, no two overlapping, names unique,
// every record number mapped to a kind that exists.
TEST(Layouts, EveryLayoutIsWellFormed) {
  ASSERT_FALSE(file_layouts().empty());
  for (const FileLayout& l : file_layouts()) {
    SCOPED_TRACE(l.file_name);
    EXPECT_GT(l.record_length, 0);
    ASSERT_LT(l.data_kind, l.kinds.size());
    for (const RecordKind& k : l.kinds) {
      SCOPED_TRACE(k.name);
      EXPECT_FALSE(k.fields.empty());
      std::vector<bool> used(static_cast<std::size_t>(l.record_length), false);
      std::set<std::string> names;
      for (const FieldDesc& f : k.fields) {
        SCOPED_TRACE(f.name);
        EXPECT_TRUE(names.insert(f.name).second) << "name twice";
        ASSERT_GE(f.offset, 0);
        ASSERT_GT(f.width, 0);
        ASSERT_LE(f.offset + f.width, l.record_length);
        for (int b = f.offset; b < f.offset + f.width; ++b) {
          EXPECT_FALSE(used[static_cast<std::size_t>(b)]) << "byte " << b << " in two fields";
          used[static_cast<std::size_t>(b)] = true;
        }
      }
    }
    for (int r = 1; r <= 300; ++r) ASSERT_LT(l.kind_index(r), l.kinds.size()) << "record " << r;
    EXPECT_EQ(find_layout(l.file_name), &l);
  }
}

// The customer master, annex and degree-day months are shown whole: no byte of a data
// record is left out of the dump.
TEST(Layouts, DataRecordsCoverEveryByte) {
  for (const char* name : {"CUSTOMER.QZD", "CUSTANEX.QZD", "DEGDAYS.QZD"}) {
    SCOPED_TRACE(name);
    const FileLayout* l = find_layout(name);
    ASSERT_NE(l, nullptr);
    int covered = 0;
    for (const FieldDesc& f : l->kinds[l->data_kind].fields) covered += f.width;
    EXPECT_EQ(covered, l->record_length);
  }
}

TEST(Layouts, FoundByBaseNameWhateverTheCase) {
  const FileLayout* customer = find_layout("CUSTOMER.QZD");
  ASSERT_NE(customer, nullptr);
  EXPECT_EQ(find_layout("customer.qzd"), customer);
  EXPECT_EQ(find_layout("/data/Dealer/Customer.Qzd"), customer);
  EXPECT_EQ(find_layout("C:\\DATA\\CUSTOMER.QZD"), customer);
  EXPECT_EQ(find_layout("CUSTOMER"), nullptr);
  EXPECT_EQ(find_layout("XCUSTOMER.QZD"), nullptr);
  EXPECT_EQ(find_layout("CUSTOMER.QZD/"), nullptr);
  EXPECT_EQ(find_layout(""), nullptr);
}

TEST(Layouts, RecordKindsByRecordNumber) {
  const FileLayout* control = find_layout("CONTROL.QZD");
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->kind(1).name, "settings");
  EXPECT_EQ(control->kind(2).name, "letterhead");
  EXPECT_EQ(control->kind(5).name, "letterhead");
  EXPECT_EQ(control->kind(6).name, "unused");
  const FileLayout* annex = find_layout("CUSTANEX.QZD");
  ASSERT_NE(annex, nullptr);
  EXPECT_EQ(annex->kind(1).name, "unused");
  EXPECT_EQ(annex->kind(2).name, "annex");
}

// The caption of a degree-day record is the inverse of the record numbering the
// programs use; the 13th record of every year is the unused kind.
TEST(Layouts, DegreeDayRecordsStandForTheirMonth) {
  const FileLayout* l = find_layout("DEGDAYS.QZD");
  ASSERT_NE(l, nullptr);
  ASSERT_TRUE(l->caption);
  const char* names[] = {"January", "February", "March",     "April",   "May",      "June",
                         "July",    "August",   "September", "October", "November", "December"};
  for (int year = 1980; year <= 2079; ++year) {
    const int yy = year % 100;
    for (int month = 1; month <= 12; ++month) {
      int r = degdays::record_of(month, yy);
      ASSERT_EQ(l->kind(r).name, "month") << r;
      ASSERT_EQ(l->caption(r), std::string(names[month - 1]) + " " + std::to_string(year));
    }
    int unused = degdays::record_of(12, yy) + 1;
    EXPECT_EQ(l->kind(unused).name, "unused");
    EXPECT_EQ(l->caption(unused), "after December " + std::to_string(year));
    if (year < 2079) {
      EXPECT_EQ(degdays::record_of(1, (yy + 1) % 100), unused + 1);
    }
  }
  EXPECT_EQ(l->caption(1), "January 1980");
  EXPECT_EQ(l->caption(261), "January 2000");
}

}  // namespace
}  // namespace fd
