#include "lookup/pick_list.h"

#include <algorithm>

#include "common/editor.h"
#include "common/screen_helpers.h"
#include "platform/cp437.h"
#include "records/customer.h"
#include "records/fields.h"
#include "records/number.h"

namespace fd {

namespace {

const std::string side = "║"_cp437;

}  // namespace

PickList::PickList(Context& ctx, DataFile& link, DataFile& customers, std::string key)
    : ctx_(ctx),
      link_(link),
      customers_(customers),
      key_(std::move(key)),
      last_entry_(link.records()),
      next_customer_(customers.next_record()) {}

void PickList::draw_box() {
  ctx_.at(2, 10, std::string("╔"_cp437) + double_rule(60) + std::string("╗"_cp437));
  ctx_.at(3, 10, side + fit("  SEARCHING FOR " + key_, 60) + side);
  for (int row = top_row; row <= bottom_row; ++row) ctx_.at(row, 10, side + std::string(60, ' ') + side);
  ctx_.at(20, 10, std::string("╚"_cp437) + double_rule(60) + std::string("╝"_cp437));
  list_row_ = top_row;
}

// Entries are read a block at a time around the one wanted: the walk back to the first
// match and the listing then cost one read per block instead of one per entry.
std::string_view PickList::entry(int e) {
  constexpr int block = 128;
  if (e < block_first_ || e >= block_first_ + block_count_) {
    block_first_ = std::max(1, e - block / 2);
    block_count_ = std::min(block, last_entry_ - block_first_ + 1);
    block_.assign(static_cast<std::size_t>(block_count_) * name_link::record_length, '\0');
    link_.file().read_at(static_cast<std::uint64_t>(block_first_ - 1) * name_link::record_length,
                         block_.data(), block_.size());
  }
  return std::string_view(block_).substr(
      static_cast<std::size_t>(e - block_first_) * name_link::record_length, name_link::record_length);
}

namespace {
constexpr std::size_t short_key_width = 10;
}  // namespace

// With short keys the search runs on the first 10 characters, where every stored key
// is whole, so the matching entries stay one run of the file.
int PickList::compare_prefix(int e) {
  const std::string_view key = entry(e).substr(0, name_link::key_width);
  const std::size_t n = short_keys_ ? std::min(key_.size(), short_key_width) : key_.size();
  return compare_link_keys(LinkKind::Name, key.substr(0, n), std::string_view(key_).substr(0, n));
}

bool PickList::listed(int e) {
  if (!short_keys_ || key_.size() <= short_key_width) return true;
  const std::string_view key = entry(e).substr(0, name_link::key_width);
  if (key.find_first_not_of(' ', short_key_width) == std::string_view::npos) return true;
  return compare_link_keys(LinkKind::Name, key.substr(0, key_.size()), key_) == 0;
}

int PickList::first_match() {
  int high = last_entry_ + 1, low = 0;
  for (;;) {
    int mid = (high + low) / 2;
    if (mid < 1 || mid == high || mid == low) return 0;
    // Record 1 is the header; it sorts before every key and is never listed.
    if (mid == 1) {
      low = mid;
      continue;
    }
    const int c = compare_prefix(mid);
    if (c < 0) {
      low = mid;
    } else if (c > 0) {
      high = mid;
    } else {
      while (mid > 2 && matches(mid - 1)) --mid;
      first_match_ = mid;
      return mid;
    }
  }
}

void PickList::show_row(int record) {
  const std::string& c = customers_.buffer();
  std::string text = used_part(customer::client_name.get(c)) + "   " + customer::address_1.get(c);
  // The number and its blank take five of the box's 60 columns.
  if (text.size() > 55) text.resize(55);
  // A shorter row must not leave the end of a longer one from an earlier page.
  ctx_.at(list_row_, 11, std::string(60, ' ') + side);
  ctx_.locate(list_row_, 11);
  ctx_.print_using("#### &", {i16(record - 1), text, semi});
  const std::string number = number_to_text(i16(record - 1));
  row_text_[list_row_] = fit(number.substr(1), 5);
  row_record_[list_row_] = record;
}

void PickList::clear_rows_from(int row) {
  for (int r = row; r <= bottom_row; ++r) {
    ctx_.at(r, 11, std::string(60, ' ') + side);
    row_text_[r] = std::string(5, ' ');
    row_record_[r] = 0;
  }
}

// Entries whose record repeats that of the row filled just before are skipped, so a
// page can take more than sixteen entries; so are entries past the customer file, which
// an addition stopped before its master record left.
void PickList::show_page(int start) {
  page_start_ = start;
  page_last_shown_ = last_shown_;
  list_row_ = top_row;
  int entry_number = start;
  while (list_row_ <= bottom_row) {
    if (entry_number > last_entry_ || !matches(entry_number)) {
      clear_rows_from(list_row_);
      break;
    }
    const int record = name_link::record.get(std::string(entry(entry_number)));
    if (record > 0 && record < next_customer_ && record != last_shown_ && listed(entry_number)) {
      customers_.read(record);
      last_shown_ = record;
      show_row(record);
      ++list_row_;
    }
    ++entry_number;
  }
  page_full_ = list_row_ > bottom_row;
  page_end_ = entry_number;
}

// The next page starts with the first entry the page on screen did not reach, so no
// customer is passed over; after the last matching entry there is no next page.
void PickList::page_down() {
  if (!page_full_) return;
  earlier_pages_.push_back({page_start_, page_last_shown_});
  show_page(page_end_);
}

void PickList::page_up() {
  if (earlier_pages_.empty()) {
    last_shown_ = 0;
    show_page(first_match_);
    return;
  }
  auto [start, shown_before] = earlier_pages_.back();
  earlier_pages_.pop_back();
  last_shown_ = shown_before;
  show_page(start);
}

int PickList::choose(int first, const HotKeys& keys) {
  first_match_ = first;
  last_shown_ = 0;
  earlier_pages_.clear();
  show_page(first);
  int row = top_row;
  for (;;) {
    switch (ask_field(ctx_, row, 11, row_text_[row], keys).code) {
      case edit::down:
        if (row < bottom_row) {
          ++row;
        } else if (page_full_) {
          page_down();
          row = top_row;
        }
        break;
      case edit::up:
      case edit::left_out:
      case edit::at_sign:
        if (row > top_row) --row;
        break;
      case edit::page_up:
        page_up();
        row = top_row;
        break;
      case edit::page_down:
        if (page_full_) {
          page_down();
          row = top_row;
        }
        break;
      case edit::enter:
        return row_record_[row];
      case edit::esc:
        return 0;
      default:
        break;  // any other key: the same row again
    }
  }
}

}  // namespace fd
