#pragma once
// The pick list of the prefix search: a box over rows 2-20, sixteen customers a page
// whose link keys begin with the search key, and a cursor row the user moves with the
// arrows and paging keys and picks with Enter.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/context.h"
#include "lookup/namrtn.h"
#include "records/data_file.h"

namespace fd {

class PickList {
 public:
  PickList(Context& ctx, DataFile& link, DataFile& customers, std::string key);

  // Address link: the rebuild stores only the first 10 characters of an address, so a
  // longer search key also matches a stored key that agrees with it as far as it goes.
  void agree_as_far_as_stored() { short_keys_ = true; }

  void draw_box();
  // The first link entry whose key begins with the search key; 0 when none does.
  int first_match();
  // Lists the pages from entry `first` and lets the user choose; the customer record
  // of the row picked, 0 for an empty row or Esc.
  int choose(int first, const HotKeys& keys);

 private:
  static constexpr int top_row = 4;
  static constexpr int bottom_row = 19;

  std::string_view entry(int e);  // link record e (1..last_entry_)
  int compare_prefix(int e);      // the entry's key cut to the search key's length vs the key
  bool matches(int e) { return compare_prefix(e) == 0; }
  bool listed(int e);             // a matching entry that the key agrees with in full
  void show_page(int start);
  void show_row(int record);
  void clear_rows_from(int row);
  void page_down();
  void page_up();

  Context& ctx_;
  DataFile& link_;
  DataFile& customers_;
  std::string key_;
  bool short_keys_ = false;
  int last_entry_;     // whole records in the link file
  int next_customer_;  // entries naming this record or a later one name no customer
  std::string block_;  // link records block_first_ .. block_first_ + block_count_ - 1
  int block_first_ = 0;
  int block_count_ = 0;

  int first_match_ = 0;
  int page_start_ = 0;  // entry the page on screen starts at
  int list_row_ = top_row;
  int last_shown_ = 0;  // customer record of the last row filled
  int page_end_ = 0;    // entry after the last one the page looked at
  bool page_full_ = false;
  // Pages before the one on screen: their start and last_shown when they were listed.
  std::vector<std::array<int, 2>> earlier_pages_;
  int page_last_shown_ = 0;
  std::array<std::string, bottom_row + 1> row_text_;  // customer number, padded to 5
  std::array<int, bottom_row + 1> row_record_{};
};

}  // namespace fd
