#include "records/sort_order.h"

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "records/calendar.h"
#include "records/customer.h"
#include "records/fields.h"
#include "records/number.h"

namespace fd {

namespace {

enum class Kind { Text, Number, Date };

// How each field sorts: K factor, tank size, G/L code, open balance, budget and past-due
// amount are numbers; last sale, last paid and the annex date shown as AREA are dates.
Kind kind_of(int field) {
  switch (field) {
    case 12:
    case 13:
    case 17:
    case 19:
    case 22:
    case 23:
      return Kind::Number;
    case 16:
    case 18:
    case 20:
      return Kind::Date;
    default:
      return Kind::Text;
  }
}

struct Contribution {
  std::string text;  // what the field appends to the key text
  double value = 0;  // a number's value
};

// The last 8 characters of a text right-aligned in 8.
std::string right8(std::string t) {
  if (t.size() < 8) return std::string(8 - t.size(), ' ') + t;
  return t.substr(t.size() - 8);
}

Contribution text(std::string t) {
  return {std::move(t), 0};
}
Contribution number(Number n) {
  return {number_to_text(n), n.value};
}

Contribution contribution(const std::string& m, const std::string& a, int field) {
  switch (field) {
    case 1:
      return text(customer::client_name.get(m));
    case 2: {
      std::string v = customer::customer_id.get(m);
      if (text_to_number(v) < 1) return text(v);
      for (char& c : v)
        if (static_cast<unsigned char>(c) < ' ') c = ' ';
      return text(right8(used_part(v)));
    }
    case 3:
      return text(customer::address_1.get(m));
    case 4:
      return text(customer::address_2.get(m));
    case 5:
      return text(customer::city_line.get(m));
    case 6:
      return text(customer::state.get(m));
    case 7:
      return text(customer::zip.get(m));
    case 8:
      return text(customer::phone_2.get(m));
    case 9:
      return text(customer::customer_type.get(m));
    case 10:
      return text(customer::furnace_type.get(m));
    case 11:
      return text(customer::comments.get(m));
    case 12:
      return number(sng(customer::k_factor.get(m)));
    case 13:
      return number(i16(customer::tank_size.get(m)));
    case 14:
      return text(customer::fuel_type.get(m));
    case 15:
      return text(customer::tax_state.get(m));
    case 16:
      return text(customer::last_delivery.get(m));
    case 17:
      return number(i16(customer::gl_account.get(m)));
    case 18:
      return text(customer::last_paid.get(m));
    case 19: {
      // Stored as written, right- or left-justified; its value is what it means.
      std::string v = annex::open_balance.get(a);
      const double value = text_to_number(v);
      return {std::move(v), value};
    }
    case 20:
      return text(annex::contract_expiry.get(a));
    case 21:
      return text(annex::discount_terms.get(a));
    case 22:
      return number(sng(customer::budget_limit.get(m)));
    case 23: {
      Contribution c = number(sng(annex::age_amount.get(a)));
      c.text = right8(c.text);
      return c;
    }
    default:
      return {};
  }
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Each piece of the order is prefix-free (no piece is the start of another), so pieces
// compare one after the other, and a descending piece is its bytes inverted.

// Bytes in their own order; a shorter text before a longer one it begins.
void put_text(std::string& out, std::string_view t) {
  for (char c : t) {
    out += c;
    if (c == '\0') out += '\xff';
  }
  out += std::string(2, '\0');
}

// A double's bits, sign-flipped so that the bytes compare as the values do.
void put_number(std::string& out, double v) {
  if (std::isnan(v) || v == 0) v = 0;  // -0 with 0
  auto bits = std::bit_cast<std::uint64_t>(v);
  bits = (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
  for (int shift = 56; shift >= 0; shift -= 8) out += static_cast<char>((bits >> shift) & 0xff);
}

// MM/DD/YY by year (windowed), month and day; anything else (blanks, a half-typed
// date) before every date, by its text.
void put_date(std::string& out, const std::string& d) {
  const bool whole = d.size() == 8 && is_digit(d[0]) && is_digit(d[1]) && is_digit(d[3]) && is_digit(d[4]) &&
                     is_digit(d[6]) && is_digit(d[7]);
  if (!whole) {
    out += '\0';
    put_text(out, d);
    return;
  }
  auto two = [&](std::size_t at) { return (d[at] - '0') * 10 + (d[at + 1] - '0'); };
  const int year = full_year(two(6));
  out += '\x01';
  out += static_cast<char>(year >> 8);
  out += static_cast<char>(year & 0xff);
  out += static_cast<char>(two(0));
  out += static_cast<char>(two(3));
}

void invert_from(std::string& out, std::size_t from) {
  for (std::size_t i = from; i < out.size(); ++i)
    out[i] = static_cast<char>(~static_cast<unsigned char>(out[i]));
}

}  // namespace

SortKey make_sort_key(const std::string& master, const std::string& annex,
                      const std::vector<SortField>& fields) {
  SortKey key;
  std::vector<Contribution> parts;
  std::vector<std::size_t> starts;
  for (const SortField& f : fields) {
    starts.push_back(key.text.size());
    parts.push_back(contribution(master, annex, f.field));
    key.text += parts.back().text;
  }
  if (key.text.size() > sort_key_length) key.text.resize(sort_key_length);
  // A line end would split the entry and byte 26 ends the file for every reader; quotes
  // and commas stay, as the merge and the readers take the key between the quotes.
  for (char& c : key.text)
    if (c == '\r' || c == '\n' || c == '\x1a') c = ' ';

  // Neighbouring text fields of one direction sort as one text, as the stored key does.
  std::size_t run_from = 0, run_to = 0;
  bool run_descending = false;
  auto end_run = [&] {
    if (run_from == run_to) return;
    const std::size_t at = key.order.size();
    put_text(key.order, std::string_view(key.text).substr(run_from, run_to - run_from));
    if (run_descending) invert_from(key.order, at);
    run_from = run_to = 0;
  };
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::size_t start = starts[i];
    if (start >= key.text.size()) break;
    const Contribution& c = parts[i];
    const Kind kind = kind_of(fields[i].field);
    const bool descending = fields[i].descending;
    if (kind == Kind::Text) {
      if (run_from != run_to && run_descending != descending) end_run();
      if (run_from == run_to) run_from = start, run_descending = descending;
      run_to = std::min(start + c.text.size(), key.text.size());
      continue;
    }
    end_run();
    const std::size_t at = key.order.size();
    if (kind == Kind::Number)
      put_number(key.order, c.value);
    else
      put_date(key.order, c.text);  // the whole date, though the key may hold only its start
    if (descending) invert_from(key.order, at);
  }
  end_run();
  return key;
}

bool orders_beyond_text(const std::vector<SortField>& fields) {
  for (const SortField& f : fields)
    if (f.descending || kind_of(f.field) != Kind::Text) return true;
  return false;
}

std::string sort_fields_text(const std::vector<SortField>& fields) {
  std::string out;
  for (const SortField& f : fields) {
    if (!out.empty()) out += ',';
    out += std::to_string(f.field);
    if (f.descending) out += '-';
  }
  return out;
}

std::optional<std::vector<SortField>> parse_sort_fields(std::string_view text) {
  std::vector<SortField> fields;
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return fields;
  for (;;) {
    const std::size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    SortField f;
    if (!item.empty() && item.back() == '-') {
      f.descending = true;
      item.remove_suffix(1);
    }
    if (item.empty() || item.size() > 2) return std::nullopt;
    for (char c : item)
      if (!is_digit(c)) return std::nullopt;
    f.field = std::stoi(std::string(item));
    if (f.field < 1 || f.field > sort_field_count) return std::nullopt;
    fields.push_back(f);
    if (comma == std::string_view::npos) return fields;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace fd
