#include "programs/PAYLOG/receipt_order.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace fd {
namespace {

// The selection sort the report was written with: the reference for the order.
void selection_order(std::vector<Receipt>& receipts) {
  receipts.push_back(Receipt{});
  const std::size_t n = receipts.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    std::size_t m = i;
    for (std::size_t j = i + 1; j < n; ++j)
      if (receipts[m].key > receipts[j].key) m = j;
    if (m != i) std::swap(receipts[i], receipts[m]);
  }
}

std::vector<int> records_of(const std::vector<Receipt>& rs) {
  std::vector<int> out;
  for (const Receipt& r : rs) out.push_back(r.record);
  return out;
}

// Keys as the report builds them, from a few days and customers so that most keys are
// shared; bytes above 127 check that the order is by unsigned byte as before.
TEST(ReceiptOrder, SameOrderAsTheSelectionSortTiesIncluded) {
  std::mt19937 random(24);
  for (int round = 0; round < 300; ++round) {
    const int n = static_cast<int>(random() % 60);
    const int distinct = 1 + static_cast<int>(random() % 6);
    std::vector<Receipt> rs;
    for (int i = 0; i < n; ++i) {
      const int k = static_cast<int>(random() % static_cast<unsigned>(distinct));
      rs.push_back({std::string{static_cast<char>(k % 3), '\0', static_cast<char>(k * 70), '\0'}, i + 1});
    }
    std::vector<Receipt> expected = rs;
    selection_order(expected);
    order_receipts(rs);
    ASSERT_EQ(records_of(rs), records_of(expected)) << "round " << round << ", " << n << " entries";
  }
}

TEST(ReceiptOrder, EmptyEntryGoesFirstEvenAlone) {
  std::vector<Receipt> none;
  order_receipts(none);
  EXPECT_EQ(records_of(none), std::vector<int>{0});
  std::vector<Receipt> same = {{"ab", 1}, {"ab", 2}, {"ab", 3}};
  order_receipts(same);
  // The empty entry takes the first place and sends the first payment to the end.
  EXPECT_EQ(records_of(same), (std::vector<int>{0, 2, 3, 1}));
}

}  // namespace
}  // namespace fd
