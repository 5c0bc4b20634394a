#pragma once
// The open-item files as every program writes them: items, the customer link records
// and the header, appended, changed and removed in one order and within the limits
// (records/open_items.h holds their layouts and the limits).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "records/data_file.h"
#include "records/open_items.h"

namespace fd {

// What a refused append shows; nothing was written.
namespace item_refusal {
inline constexpr const char* file_full = "*** THE OPEN-ITEM FILE IS FULL - NOTHING WAS POSTED";
// Slot 256 is in use; earlier slots may have been freed, but new items only follow the
// last used slot, so the customer may have fewer than 256 items.
inline constexpr const char* customer_full =
    "*** THIS CUSTOMER'S ITEM LINK RECORD IS FULL - NOTHING WAS POSTED";
}  // namespace item_refusal

// A refusal is a result, not a failure: it never reaches the error trap. The program
// shows the message (in its message box) and goes on; nothing was written.
struct AppendResult {
  int item_record = 0;  // where the item went; 0 when refused
  std::string refusal;  // the message to show when refused (item_refusal)
  bool ok() const { return refusal.empty(); }
};

// Changes the header buffer before it is written back (remembered prices).
using HeaderUpdate = std::function<void(std::string& header)>;

// Several items appended as one line: where each went, or the refusal.
struct AppendItemsResult {
  std::vector<int> item_records;  // in the order given; empty when refused
  std::string refusal;
  bool ok() const { return refusal.empty(); }
};

// The writes of a posting, in the order they happen; an observer sees each one after it
// is done (tests read the files at every step).
enum class WriteStep { item, link_record, header, customer, annex };
using WriteObserver = std::function<void(WriteStep)>;

class OpenItemFiles {
 public:
  // The names carry the data drive where a program opens the file there.
  explicit OpenItemFiles(FileSystem& fs, std::string_view items_name = aropen_file_name,
                         std::string_view links_name = arolink_file_name);

  DataFile& items() { return items_; }
  DataFile& links() { return links_; }

  // The next free item record: the file length at open (at least 2), counted up by
  // each append. Programs that take it from the length again call recount().
  int next_item() const { return next_item_; }
  void recount();
  void set_next_item(int next) { next_item_ = next; }  // the item editor's LIMIT

  std::string read_item(int record);
  std::string read_header();
  void write_header(const std::string& header);
  // An empty or missing item file gets its header (next_item = 2); appends do this
  // themselves, a program opening the file for writing may do it at once.
  void ensure_header();
  // Writes next_item (and the header as it stands otherwise); an empty file gets a new header.
  void write_next_item();

  ItemLinks read_customer_links(int customer_record);
  void write_customer_links(int customer_record, const ItemLinks& links);

  // Empty when `count` more items can be appended (for the customer whose `links` are
  // given, or for loads, which have none); otherwise the refusal message.
  std::string refusal(const ItemLinks* links, int count = 1) const;

  // The shared append: the item at the next free record, its number in the customer's
  // next slot and the link record written at the customer's record, then the header
  // with `update` applied and next_item. A refusal writes nothing.
  [[nodiscard]] AppendResult append_item(const std::string& item, ItemLinks& links, int customer_record,
                                         const HeaderUpdate& update = {});
  // The items of one line (a payment and its discount, a charge and the money taken
  // with it): every item first, then the link record once, then the header, so an
  // interruption leaves none of them listed or all of them. Refused as a whole.
  [[nodiscard]] AppendItemsResult append_items(const std::vector<std::string>& items, ItemLinks& links,
                                               int customer_record, const HeaderUpdate& update = {});
  // A truck load: the item and the header, no link record.
  [[nodiscard]] AppendResult append_load(const std::string& item, const HeaderUpdate& update = {});

  // Told of every item, link-record and header write (nothing by default).
  void observe(WriteObserver observer) { observer_ = std::move(observer); }
  void notify(WriteStep s) const {
    if (observer_) observer_(s);
  }

  // Rewrites an item at its own record; the link record is unchanged.
  void change_item(int record, const std::string& item);
  // Rewrites the item as removed (removed_item) and returns the total it had.
  double remove_item(int record);
  // The whole removal: the item rewritten, its slot emptied, the link record written.
  // Returns the total the customer's balance goes down by.
  double remove_item(int customer_record, ItemLinks& links, int slot);

 private:
  AppendItemsResult append(const std::vector<std::string>& items, ItemLinks* links, int customer_record,
                           const HeaderUpdate& update);

  DataFile items_;
  DataFile links_;
  int next_item_;
  WriteObserver observer_;
};

}  // namespace fd
