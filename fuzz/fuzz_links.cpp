// Item link records (512 bytes, two halves of 128 int16 slots) as any file may hold
// them. Reading keeps every used slot; writing compacts each half; the written record
// reads back as the same items in the same order, and writes again byte for byte.
#include <vector>

#include "fuzz/fuzz_support.h"
#include "records/open_items.h"

using namespace fd;

namespace {

constexpr int half = item_link::half;

std::vector<int> used(const ItemLinks& links, int from) {
  std::vector<int> out;
  for (int k = from; k < from + half; ++k)
    if (links.item_slots[k] > 0) out.push_back(links.item_slots[k]);
  return out;
}

void check_last_slot(const ItemLinks& links) {
  int highest = 0;
  for (int k = 1; k <= item_link::slots; ++k) {
    FD_FUZZ_CHECK(links.item_slots[k] >= 0);
    if (links.item_slots[k] > 0) highest = k;
  }
  FD_FUZZ_CHECK(links.last_slot == highest);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Records shorter than 512 bytes are what a short read leaves: zeros after the end.
  const std::string record(reinterpret_cast<const char*>(data), size);
  const ItemLinks first = read_links(record);
  check_last_slot(first);
  const std::string written = write_links(first);
  FD_FUZZ_CHECK(written.size() == static_cast<std::size_t>(item_link::record_length));
  const ItemLinks second = read_links(written);
  check_last_slot(second);
  FD_FUZZ_CHECK(used(second, 1) == used(first, 1));
  FD_FUZZ_CHECK(used(second, half + 1) == used(first, half + 1));
  // Compacted: the used slots of each half come first.
  for (int from : {1, half + 1}) {
    const int count = static_cast<int>(used(second, from).size());
    for (int k = from; k < from + count; ++k) FD_FUZZ_CHECK(second.item_slots[k] > 0);
  }
  FD_FUZZ_CHECK(write_links(second) == written);
  // An append goes after the last used slot and reads back there.
  if (second.last_slot < item_link::slots) {
    ItemLinks added = second;
    append_item_link(added, 2);
    const ItemLinks third = read_links(write_links(added));
    FD_FUZZ_CHECK(third.last_slot >= 1 && third.item_slots[third.last_slot] == 2);
  }
  return 0;
}
