#pragma once
// The customer sort's keys: which customers a key definition selects and what each
// field adds to the key, and the partition sort whose order of equal keys the sort
// files have always had.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fd::keyorder {

inline constexpr int field_count = 23;
inline constexpr int max_keys = 6;
inline constexpr std::size_t key_length = 20;

struct KeyDef {
  int field = 0;          // 1-23
  std::string selection;  // empty: every customer
};

// The name shown on the sorting screen ("COMPANY", "PHONE 1", ...).
const char* sorting_name(int field);

// The key of a customer (master and annex record), cut to 20 characters; nullopt when a
// selection drops the customer.
std::optional<std::string> build_key(const std::string& master, const std::string& annex,
                                     const std::vector<KeyDef>& defs);

// Sorts keys[1..n] (with recs[1..n] alongside) in ascending byte order by the partition
// procedure with an explicit stack; keys[0] and keys[n + 1] are set to the sentinels.
// Both vectors hold n + 2 entries.
void partition_sort(std::vector<std::string>& keys, std::vector<int>& recs);

}  // namespace fd::keyorder
