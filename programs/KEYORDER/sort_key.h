#pragma once
// The customer sort's keys: which customers a key definition selects (what each field
// adds to the key and how it sorts is the sort file's, records/sort_order.h), and the
// partition sort whose order of equal keys the sort files have always had.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/sort_order.h"

namespace fd::keyorder {

inline constexpr int field_count = sort_field_count;
inline constexpr int max_keys = 6;
inline constexpr std::size_t key_length = sort_key_length;

struct KeyDef {
  int field = 0;            // 1-23
  std::string selection;    // empty: every customer
  bool descending = false;  // typed with a "-" after the field number
};

// The name shown on the sorting screen ("COMPANY", "PHONE 1", ...).
const char* sorting_name(int field);

// The fields of the key definitions and their directions.
std::vector<SortField> sort_fields(const std::vector<KeyDef>& defs);

// The key of a customer (master and annex record); nullopt when a selection drops the
// customer.
std::optional<SortKey> build_key(const std::string& master, const std::string& annex,
                                 const std::vector<KeyDef>& defs);

struct SortEntry {
  SortKey key;
  int record = 0;
};

// Sorts the entries by their keys' order with the partition procedure and an explicit
// stack; the scan up stops at the end as at a key above every other.
void partition_sort(std::vector<SortEntry>& entries);

}  // namespace fd::keyorder
