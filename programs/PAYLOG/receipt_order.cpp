#include "programs/PAYLOG/receipt_order.h"

#include <cstddef>
#include <set>
#include <string_view>
#include <utility>

namespace fd {

void order_receipts(std::vector<Receipt>& receipts) {
  receipts.push_back(Receipt{});
  const std::size_t n = receipts.size();
  // at[p]: the entry now at position p. The set holds the unplaced positions by key,
  // then position, so its first element is the first of the smallest keys.
  std::vector<std::size_t> at(n);
  std::set<std::pair<std::string_view, std::size_t>> unplaced;
  for (std::size_t p = 0; p < n; ++p) {
    at[p] = p;
    unplaced.emplace(receipts[p].key, p);
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const std::size_t m = unplaced.begin()->second;
    unplaced.erase(unplaced.begin());
    if (m == i) continue;
    // The entry at i moves to m.
    const std::string_view displaced = receipts[at[i]].key;
    unplaced.erase({displaced, i});
    unplaced.emplace(displaced, m);
    std::swap(at[i], at[m]);
  }
  std::vector<Receipt> ordered;
  ordered.reserve(n);
  for (std::size_t p : at) ordered.push_back(std::move(receipts[p]));
  receipts = std::move(ordered);
}

}  // namespace fd
