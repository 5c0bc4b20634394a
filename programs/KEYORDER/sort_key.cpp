/*
 * Decides which customers a list of key definitions lets through, and sorts the keyed entries in
 * place. build_key tests both of a customer's records against each definition's selection and, if
 * none fails, has make_sort_key build the key from the field numbers and directions.
 * partition_sort compares nothing but key.order. It may move equal keys past each other, so their
 * final order depends on exactly where its scans stop.
 */
#include "programs/KEYORDER/sort_key.h"

#include <tuple>
#include <utility>

#include "records/customer.h"
#include "records/fields.h"
#include "records/number.h"

namespace fd::keyorder {

namespace {

// Indexed by field number, with slot 0 as filler. The order must stay in step with the case
// numbers in selects.
const char* const names[field_count + 1] = {
    "",          "COMPANY",   "PHONE 1",  "ADDRESS",      "2ND ADDRESS", "CITY",     "STATE",    "ZIP",
    "PHONE",     "TYPE",      "FURNACE",  "COMMENTS",     "K FACTOR",    "TANK SIZE", "FUEL TYPE", "TAX STATE",
    "LAST SALE", "G/L CODE",  "LAST PAID", "OPEN BALANCE", "AREA",       "DISCOUNT", "BUDGET",   "PAST DUE AMOUNT"};

// substr stops at the end of value, so a value shorter than s is simply unequal: "NY" does not
// begin with "NYC".
bool begins_with(std::string_view value, std::string_view s) {
  return value.substr(0, s.size()) == s;
}

// A typed amount as the single-precision fields hold it, so that 1.1 typed matches the
// 1.1 stored (which as a single is not the double 1.1).
double as_single(double typed) {
  return static_cast<double>(static_cast<float>(typed));
}

// The first character is the comparison and the rest the amount: ">100" keeps 100.01 and drops
// 100. Text without a leading sign drops nobody.
bool budget_selects(double budget, const std::string& s) {
  if (!s.empty() && (s[0] == '=' || s[0] == '>' || s[0] == '<')) {
    const double amount = as_single(text_to_number(std::string_view(s).substr(1)));
    if (s[0] == '=') return budget == amount;
    if (s[0] == '>') return budget > amount;
    return budget < amount;
  }
  return true;
}

// The field's selection test; false when the customer is dropped.
bool selects(const std::string& m, const std::string& a, const KeyDef& d) {
  const std::string& s = d.selection;
  if (s.empty()) return true;
  auto text = [&](const TextField& f, const std::string& rec) { return begins_with(f.get(rec), s); };
  switch (d.field) {
    case 1:
      return text(customer::client_name, m);
    case 2:
      return text(customer::customer_id, m);
    case 3:
      return text(customer::address_1, m);
    case 4:
      return text(customer::address_2, m);
    case 5:
      return text(customer::city_line, m);
    case 6:
      return text(customer::state, m);
    case 7:
      return text(customer::zip, m);
    case 8:
      return text(customer::phone_2, m);
    case 9:
      return text(customer::customer_type, m);
    case 10:
      return text(customer::furnace_type, m);
    case 11:
      return text(customer::comments, m);
    case 12:
      return customer::k_factor.get(m) == as_single(text_to_number(s));
    case 13:
      return customer::tank_size.get(m) == text_to_number(s);
    case 14:
      return text(customer::fuel_type, m);
    case 15:
      // Compared whole, unlike the state in case 6, where a first letter is enough.
      return customer::tax_state.get(m) == s;
    case 16:
      return text(customer::last_delivery, m);
    case 17:
      return customer::gl_account.get(m) == text_to_number(s);
    case 18:
      return text(customer::last_paid, m);
    case 19:
      // A minimum, not a match: 500 keeps balances of 500 and more.
      return text_to_number(annex::open_balance.get(a)) >= text_to_number(s);
    case 20:
      return text(annex::contract_expiry, a);
    case 21:
      return text(annex::discount_terms, a);
    case 22:
      return budget_selects(customer::budget_limit.get(m), s);
    case 23:
      return text_to_number(annex::age_class.get(a)) >= text_to_number(s);
    default:
      return true;
  }
}

}  // namespace

const char* sorting_name(int field) {
  return field >= 1 && field <= field_count ? names[field] : "";
}

std::vector<SortField> sort_fields(const std::vector<KeyDef>& defs) {
  std::vector<SortField> fields;
  for (const KeyDef& d : defs) fields.push_back({d.field, d.descending});
  return fields;
}

std::optional<SortKey> build_key(const std::string& master, const std::string& annex,
                                 const std::vector<KeyDef>& defs) {
  // The selections combine as "and"; an empty list keeps every customer.
  for (const KeyDef& d : defs)
    if (!selects(master, annex, d)) return std::nullopt;
  return make_sort_key(master, annex, sort_fields(defs));
}

// The first entry of a range is the pivot, and its place is a gap filled from the two ends in
// turn. Orders 2, 3, 1: 1 goes to the front, 3 to the end, and pivot 2 into the gap between.
void partition_sort(std::vector<SortEntry>& entries) {
  const int n = static_cast<int>(entries.size());
  auto e = [&](int i) -> SortEntry& { return entries[static_cast<std::size_t>(i)]; };
  auto below = [](const SortEntry& a, const SortEntry& b) { return a.key.order < b.key.order; };
  std::vector<std::pair<int, int>> stack;
  int L = 0, R = n - 1;
  for (;;) {
    while (R > L) {
      int i = L, j = R + 1;
      SortEntry pivot = e(L);
      for (;;) {
        // Needs no lower bound: it stops at the latest on the pivot's own place or on an entry
        // already moved left, neither above the pivot.
        do --j;
        while (below(pivot, e(j)));
        if (j <= i) break;
        e(i) = e(j);  // a copy: the scan may read position j again
        do ++i;
        while (i < n && below(e(i), pivot));
        if (j > i) {
          e(j) = e(i);
          continue;
        }
        // The upward scan met nothing to move before j, so the gap is still at j and the pivot
        // belongs there.
        i = j;
        break;
      }
      e(i) = std::move(pivot);
      // The larger part waits on the stack and the smaller is sorted first, which keeps the stack
      // to about log2(n) ranges.
      if (i - L < R - i) {
        stack.emplace_back(i + 1, R);
        R = i - 1;
      } else {
        stack.emplace_back(L, i - 1);
        L = i + 1;
      }
    }
    if (stack.empty()) return;
    std::tie(L, R) = stack.back();
    stack.pop_back();
  }
}

}  // namespace fd::keyorder
