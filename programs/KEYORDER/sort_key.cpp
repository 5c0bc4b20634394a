/*
 * Turns a customer's master and annex records into the text it is sorted by, and sorts such texts
 * together with their record numbers. build_key passes each definition in turn to apply, which
 * tests the selection and appends what the field contributes; the first failed test drops the
 * customer. Earlier definitions therefore weigh more in the order, and later ones may fall off the
 * end when the key is cut. partition_sort works in place on two parallel vectors, and the order it
 * gives equal keys is part of its result.
 */
#include "programs/KEYORDER/sort_key.h"

#include <utility>

#include "records/customer.h"
#include "records/fields.h"
#include "records/number.h"

namespace fd::keyorder {

namespace {

// Indexed by field number, with slot 0 left empty. The order must match the cases in apply, or the
// screen would name another field than the one sorted by.
const char* const names[field_count + 1] = {
    "",          "COMPANY",   "PHONE 1",  "ADDRESS",      "2ND ADDRESS", "CITY",     "STATE",    "ZIP",
    "PHONE",     "TYPE",      "FURNACE",  "COMMENTS",     "K FACTOR",    "TANK SIZE", "FUEL TYPE", "TAX STATE",
    "LAST SALE", "G/L CODE",  "LAST PAID", "OPEN BALANCE", "AREA",       "DISCOUNT", "BUDGET",   "PAST DUE AMOUNT"};

// A value shorter than s is compared as it is and fails; the comparison is byte for byte, so case
// counts.
bool begins_with(std::string_view value, std::string_view s) {
  return value.substr(0, s.size()) == s;
}

// The last 8 characters of a text right-aligned in 8.
std::string right8(std::string t) {
  // " 42.5" becomes "    42.5". A longer text keeps its last 8 characters and loses its front.
  if (t.size() < 8) return std::string(8 - t.size(), ' ') + t;
  return t.substr(t.size() - 8);
}

// A typed amount as the single-precision fields hold it, so that 1.1 typed matches the
// 1.1 stored (which as a single is not the double 1.1).
double as_single(double typed) {
  return static_cast<double>(static_cast<float>(typed));
}

bool budget_selects(double budget, const std::string& s) {
  if (!s.empty() && (s[0] == '=' || s[0] == '>' || s[0] == '<')) {
    // Rounded to a single like the stored budget, since the = test below is exact: without this,
    // =150.1 would not find a stored 150.1.
    const double amount = as_single(text_to_number(std::string_view(s).substr(1)));
    if (s[0] == '=') return budget == amount;
    if (s[0] == '>') return budget > amount;
    return budget < amount;
  }
  // Without an operator the amount is ignored and the customer stays.
  return true;
}

// The field's selection test and its contribution; false when the customer is dropped.
bool apply(const std::string& m, const std::string& a, const KeyDef& d, std::string& key) {
  const std::string& s = d.selection;
  const bool any = s.empty();
  auto text = [&](const TextField& f, const std::string& rec) {
    std::string v = f.get(rec);
    if (!any && !begins_with(v, s)) return false;
    key += v;
    return true;
  };
  // Compares the typed number unrounded, so 275.5 matches no whole number; shown carries the
  // number type that decides how the text is written.
  auto equal_number = [&](double value, Number shown) {
    if (!any && value != text_to_number(s)) return false;
    key += number_to_text(shown);
    return true;
  };
  switch (d.field) {
    case 1: return text(customer::client_name, m);
    case 2: {
      std::string v = customer::customer_id.get(m);
      if (!any && !begins_with(v, s)) return false;
      // An id whose number is below 1 goes in at its full stored width. The others have control
      // bytes blanked and are right-aligned in 8.
      if (text_to_number(v) < 1) {
        key += v;
      } else {
        for (char& c : v)
          if (static_cast<unsigned char>(c) < ' ') c = ' ';
        key += right8(used_part(v));
      }
      return true;
    }
    case 3: return text(customer::address_1, m);
    case 4: return text(customer::address_2, m);
    case 5: return text(customer::city_line, m);
    case 6: return text(customer::state, m);
    case 7: return text(customer::zip, m);
    case 8: return text(customer::phone_2, m);
    case 9: return text(customer::customer_type, m);
    case 10: return text(customer::furnace_type, m);
    case 11: return text(customer::comments, m);
    case 12: {
      const double k = customer::k_factor.get(m);
      if (!any && k != as_single(text_to_number(s))) return false;
      key += number_to_text(sng(k));
      return true;
    }
    case 13: {
      const int t = customer::tank_size.get(m);
      return equal_number(t, i16(t));
    }
    case 14: return text(customer::fuel_type, m);
    case 15: {
      const std::string v = customer::tax_state.get(m);
      // The whole field must match, unlike the prefix test in the text helper.
      if (!any && v != s) return false;
      key += v;
      return true;
    }
    case 16: return text(customer::last_delivery, m);
    case 17: {
      const int g = customer::gl_account.get(m);
      return equal_number(g, i16(g));
    }
    case 18: return text(customer::last_paid, m);
    case 19: {
      const std::string v = annex::open_balance.get(a);
      // The selection is a minimum: 100 keeps balances of 100 and more. The stored text goes into
      // the key, not the number read from it.
      if (!any && !(text_to_number(v) >= text_to_number(s))) return false;
      key += v;
      return true;
    }
    case 20: return text(annex::contract_expiry, a);
    case 21: return text(annex::discount_terms, a);
    case 22: {
      const double b = customer::budget_limit.get(m);
      if (!any && !budget_selects(b, s)) return false;
      key += number_to_text(sng(b));
      return true;
    }
    case 23: {
      // The class decides who is kept, but the amount is what enters the key.
      if (!any && !(text_to_number(annex::age_class.get(a)) >= text_to_number(s))) return false;
      key += right8(number_to_text(sng(annex::age_amount.get(a))));
      return true;
    }
    // An unknown field number adds nothing and drops nobody.
    default: return true;
  }
}

}  // namespace

const char* sorting_name(int field) {
  return field >= 1 && field <= field_count ? names[field] : "";
}

std::optional<std::string> build_key(const std::string& master, const std::string& annex,
                                     const std::vector<KeyDef>& defs) {
  std::string key;
  for (const KeyDef& d : defs)
    if (!apply(master, annex, d, key)) return std::nullopt;
  // Cut after all definitions have run, so a field that no longer fits in the 20 characters still
  // selects customers.
  if (key.size() > key_length) key.resize(key_length);
  // A line end would split the entry and byte 26 ends the file for every reader; quotes
  // and commas stay, as the merge and the readers take the key between the quotes.
  for (char& c : key)
    if (c == '\r' || c == '\n' || c == '\x1a') c = ' ';
  return key;
}

void partition_sort(std::vector<std::string>& keys, std::vector<int>& recs) {
  // The scans below have no bounds checks; the low and high sentinels and the pivots already
  // placed stop them.
  const int n = static_cast<int>(keys.size()) - 2;
  keys[0] = std::string(1, '\0');
  keys[static_cast<std::size_t>(n + 1)] = std::string(key_length + 1, '\xff');  // above every key
  auto k = [&](int i) -> std::string& { return keys[static_cast<std::size_t>(i)]; };
  auto r = [&](int i) -> int& { return recs[static_cast<std::size_t>(i)]; };
  std::vector<std::pair<int, int>> stack;
  int L = 1, R = n;
  for (;;) {
    while (R > L) {
      int i = L, j = R + 1;
      // Taking the pivot out leaves a hole at i. The scan from the right fills it and moves the
      // hole to j, then the scan from the left fills that one, until the scans meet and the pivot
      // drops into the last hole.
      std::string pivot = k(L);
      const int pivot_rec = r(L);
      for (;;) {
        do --j;
        while (pivot < k(j));
        // The scans have met while the hole is at i, so the pivot goes there.
        if (j <= i) break;
        k(i) = k(j);  // a copy: the scan may read position j again
        r(i) = r(j);
        do ++i;
        while (k(i) < pivot);
        if (j > i) {
          k(j) = k(i);
          r(j) = r(i);
          continue;
        }
        // Here the left scan reached the hole at j, so the pivot goes to j instead.
        i = j;
        break;
      }
      k(i) = std::move(pivot);
      r(i) = pivot_rec;
      // The smaller side is handled first and the larger one stacked, which keeps the stack to
      // about log2 n ranges. A stacked range may be empty; it then fails the R > L test when
      // popped.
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
