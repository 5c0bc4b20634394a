#include "ledger/year_end.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <utility>

#include "common/dates.h"
#include "common/screen_helpers.h"
#include "ledger/posting.h"
#include "records/customer.h"
#include "records/number.h"
#include "records/open_items.h"

namespace fd::year_end {

namespace {

// Whole cents, so a zero running total is exactly zero.
long long cents(double amount) {
  return std::llround(round_cents(amount) * 100);
}

std::string record_of(std::string_view file, std::size_t length, int r) {
  const std::size_t at = static_cast<std::size_t>(r - 1) * length;
  if (at + length <= file.size()) return std::string(file.substr(at, length));
  std::string out(length, '\0');
  if (at < file.size()) out.replace(0, file.size() - at, file.substr(at));
  return out;
}

// A stored date as the date check leaves it; most are already MM/DD/YY.
std::string item_date_of(const std::string& it) {
  std::string d = item::item_date.get(it);
  return d.size() == 8 && d[2] == '/' && d[5] == '/' ? d : normalised_date(std::move(d));
}

struct Listed {
  int slot;
  int item;
  long key;
  std::string date;
  long long amount;  // cents
};

// The oldest-first settlement: credits pay the oldest charges (and charges use up the
// oldest credits). What is left is all of one sign; the date of its oldest part.
std::string oldest_open_date(const std::vector<Listed>& folded) {
  std::deque<std::pair<std::string, long long>> open;  // all of one sign
  for (const Listed& l : folded) {
    long long rest = l.amount;
    while (rest != 0 && !open.empty() && (open.front().second > 0) != (rest > 0)) {
      long long& front = open.front().second;
      const long long take = std::llabs(front) < std::llabs(rest) ? front : -rest;
      front -= take;
      rest += take;
      if (front == 0) open.pop_front();
    }
    if (rest != 0) open.emplace_back(l.date, rest);
  }
  return open.empty() ? folded.back().date : open.front().first;
}

std::string balance_forward_item(int customer_record, const std::string& date, double amount) {
  std::string it = new_item_record();
  item::customer_rec.set(it, customer_record);
  item::ticket.set(it, "BALFWD  ");
  item::item_date.set(it, date);
  item::item_type.set(it, "B");
  item::amount.set(it, amount);
  return it;
}

}  // namespace

int items_in_use(std::uint64_t item_file_length) {
  const int next = std::max<int>(2, static_cast<int>(item_file_length / item::record_length) + 1);
  return next - 2 - (next > item::unreachable_record ? 1 : 0);
}

std::string item_file_warning(int next_item) {
  const long in_use = next_item - 2 - (next_item > item::unreachable_record ? 1 : 0);
  if (in_use * 10 <= static_cast<long>(item::capacity) * 9) return {};
  return "ITEM FILE " + std::to_string(std::min<long>(100, in_use * 100 / item::capacity)) +
         "% FULL - RUN THE YEAR-END CLOSE";
}

std::string link_record_warning(const ItemLinks& links) {
  const int free_slots = item_link::slots - links.last_slot;
  if (free_slots >= warn_free_slots) return {};
  return "ONLY " + std::to_string(free_slots) + " ITEM SLOTS LEFT FOR THIS CUSTOMER - RUN THE YEAR-END CLOSE";
}

std::string link_record_warning(FileSystem& fs, int customer_record) {
  const std::uint64_t at = static_cast<std::uint64_t>(customer_record - 1) * item_link::record_length;
  if (customer_record < 2 || fs.length(arolink_file_name) < at + item_link::record_length) return {};
  std::string record(item_link::record_length, ' ');
  fs.open_record(arolink_file_name)->read_at(at, record.data(), record.size());
  return link_record_warning(read_links(record));
}

Plan plan_close(std::string_view items, std::string_view links, std::string_view annex,
                std::string_view closing_date) {
  Plan plan;
  const long closing_key = date_order_key(closing_date);
  const int next_item = std::max<int>(2, static_cast<int>(items.size() / item::record_length) + 1);
  const int link_records = static_cast<int>(links.size() / item_link::record_length);
  const int annex_records = static_cast<int>(annex.size() / annex::record_length);
  plan.items_before = items_in_use(items.size());
  // What the close asks of each item, read from the file once.
  struct Info {
    int owner = 0;
    char type = ' ';
    bool killed = false;
    bool calendar = false;
    long key = 0;
    long long amount = 0;  // cents
    std::string date;
  };
  std::vector<Info> info(static_cast<std::size_t>(next_item));
  {
    std::string it;
    for (int o = 2; o < next_item; ++o) {
      it.assign(items.substr(static_cast<std::size_t>(o - 1) * item::record_length, item::record_length));
      Info& i = info[static_cast<std::size_t>(o)];
      i.owner = item::customer_rec.get(it);
      i.type = item_type_of(it);
      i.killed = is_killed(it);
      i.date = item_date_of(it);
      i.calendar = is_calendar_date(i.date);
      i.key = date_order_key(i.date);
      i.amount = cents(item_total(it));
    }
  }
  auto item_info = [&](int r) -> const Info& { return info[static_cast<std::size_t>(r)]; };
  // A load is the dealer's purchase: it goes with the year it was bought in.
  auto closed_load = [&](const Info& i) { return i.type == 'L' && i.calendar && i.key <= closing_key; };

  // What each link record keeps: per slot, the old item number (0: the slot goes); and
  // the balance-forward items that take the place of the first item they fold.
  std::vector<ItemLinks> kept_links(static_cast<std::size_t>(std::max(link_records, 1) + 1));
  std::vector<bool> kept(static_cast<std::size_t>(next_item), false);
  std::map<int, std::string> replaced;  // old item number -> the balance-forward item
  std::vector<CustomerClose> changed;

  for (int r = 2; r <= link_records; ++r) {
    const ItemLinks old = read_links(record_of(links, item_link::record_length, r));
    ItemLinks& out = kept_links[static_cast<std::size_t>(r)];
    out = old;
    CustomerClose c;
    c.customer_record = r;
    std::vector<Listed> own;
    for (int k = 1; k <= old.last_slot; ++k) {
      const int v = old.item_slots[static_cast<std::size_t>(k)];
      if (v == 0) continue;
      const bool usable = usable_item_slot(v, next_item);
      if (!usable || item_info(v).owner != r || item_info(v).killed || closed_load(item_info(v))) {
        out.item_slots[static_cast<std::size_t>(k)] = 0;
        ++c.removed;
        continue;
      }
      const Info& i = item_info(v);
      if (i.type == 'L') continue;  // a later load stays listed, outside the balance
      if (!i.calendar) c.bad_date = true;
      own.push_back({k, v, i.key, i.date, i.amount});
    }
    long long sum = 0;
    for (const Listed& l : own) sum += l.amount;
    c.balance = static_cast<double>(sum) / 100;

    if (!c.bad_date) {
      // Date order, ties in link order.
      std::stable_sort(own.begin(), own.end(),
                       [](const Listed& a, const Listed& b) { return a.key < b.key; });
      // The latest date on or before the closing date after whose items the running
      // total is zero: every item up to it goes.
      std::size_t settled = 0, closable = 0;
      long long running = 0;
      for (std::size_t i = 0; i < own.size() && own[i].key <= closing_key; ++i) {
        running += own[i].amount;
        closable = i + 1;
        const bool group_ends = i + 1 == own.size() || own[i + 1].key != own[i].key;
        if (group_ends && running == 0) settled = i + 1;
      }
      for (std::size_t i = 0; i < settled; ++i) {
        out.item_slots[static_cast<std::size_t>(own[i].slot)] = 0;
        ++c.removed;
      }
      // One item left is kept as it is: folding it would free nothing (and a second
      // close would fold its own balance-forward item again).
      if (closable - settled >= 2) {
        std::vector<Listed> folded(own.begin() + static_cast<long>(settled),
                                   own.begin() + static_cast<long>(closable));
        long long folded_sum = 0;
        int first_slot = folded.front().slot;
        for (const Listed& l : folded) {
          folded_sum += l.amount;
          first_slot = std::min(first_slot, l.slot);
        }
        c.folded = static_cast<int>(folded.size());
        c.folded_amount = static_cast<double>(folded_sum) / 100;
        c.folded_date = oldest_open_date(folded);
        for (const Listed& l : folded)
          if (l.slot != first_slot) out.item_slots[static_cast<std::size_t>(l.slot)] = 0;
        const int at = old.item_slots[static_cast<std::size_t>(first_slot)];
        replaced[at] = balance_forward_item(r, c.folded_date, c.folded_amount);
      }
    }
    for (int k = 1; k <= old.last_slot; ++k)
      if (int v = out.item_slots[static_cast<std::size_t>(k)]; v != 0) {
        kept[static_cast<std::size_t>(v)] = true;
        if (item_info(v).type != 'L') ++c.kept;
      }
    if (r <= annex_records) {
      const std::string a = record_of(annex, annex::record_length, r);
      c.annex_balance = text_to_number(annex::open_balance.get(a));
      c.balance_corrected = cents(c.annex_balance) != sum;
    }
    if (c.removed > 0 || c.folded > 0 || c.balance_corrected) changed.push_back(c);
  }

  // Loads no link record lists (ticket entry's) stay while their year is open.
  for (int o = 2; o < next_item; ++o) {
    if (kept[static_cast<std::size_t>(o)] || o == item::unreachable_record) continue;
    const Info& i = item_info(o);
    if (i.type == 'L' && i.owner != 0 && !i.killed && !closed_load(i))
      kept[static_cast<std::size_t>(o)] = true;
  }

  // The compacted file: the kept items in their old order; record 8224 stays the empty
  // item every append leaves there.
  std::vector<int> renumbered(static_cast<std::size_t>(next_item), 0);
  std::string header = items.size() >= static_cast<std::size_t>(item::record_length)
                           ? std::string(items.substr(0, item::record_length))
                           : new_item_header(2);
  std::string body;
  body.reserve(items.size());
  int next = 2;
  for (int o = 2; o < next_item; ++o) {
    if (!kept[static_cast<std::size_t>(o)]) continue;
    if (next == item::unreachable_record) {
      body += removed_item(new_item_record());
      ++next;
    }
    auto it = replaced.find(o);
    if (it != replaced.end())
      body += it->second;
    else
      body += items.substr(static_cast<std::size_t>(o - 1) * item::record_length, item::record_length);
    renumbered[static_cast<std::size_t>(o)] = next;
    if (o != next) plan.item_numbers_move = true;
    ++next;
  }
  store_next_item(header, next);
  plan.items = std::move(header);
  plan.items += body;
  plan.items_after = items_in_use(plan.items.size());
  plan.free_places = item::capacity - plan.items_after;
  if (plan.items.size() != items.size()) plan.item_numbers_move = true;

  plan.links.reserve(links.size());
  plan.links = std::string(links.substr(0, std::min<std::size_t>(links.size(), item_link::record_length)));
  for (int r = 2; r <= link_records; ++r) {
    ItemLinks l = kept_links[static_cast<std::size_t>(r)];
    for (int k = 1; k <= l.last_slot; ++k) {
      auto& v = l.item_slots[static_cast<std::size_t>(k)];
      if (v != 0) v = static_cast<std::int16_t>(renumbered[static_cast<std::size_t>(v)]);
    }
    plan.links += write_links(l);
  }
  plan.links +=
      links.substr(std::min(links.size(), static_cast<std::size_t>(link_records) * item_link::record_length));

  plan.annex = std::string(annex);
  for (const CustomerClose& c : changed)
    if (c.balance_corrected) {
      const std::size_t at = static_cast<std::size_t>(c.customer_record - 1) * annex::record_length;
      std::string a = plan.annex.substr(at, annex::record_length);
      annex::open_balance.set(a, balance_text(c.balance));
      plan.annex.replace(at, annex::record_length, a);
      plan.annex_changes = true;
    }
  plan.customers = std::move(changed);
  return plan;
}

}  // namespace fd::year_end
