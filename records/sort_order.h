#pragma once
// The key of a sort-file entry: the text the sort file stores (up to 20 characters made
// from the customer's fields) and the order the entries sort in. Text fields sort by
// their bytes, number fields by value, date fields by the windowed date, each field
// ascending or descending. The customer sort orders each pass by it and the merge of the
// passes orders by the same key, made again from the same records, so a sort of many
// passes leaves the file a sort of one pass leaves.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fd {

inline constexpr int sort_field_count = 23;
inline constexpr std::size_t sort_key_length = 20;

struct SortField {
  int field = 0;  // 1-23; another number adds nothing to the key
  bool descending = false;
};

struct SortKey {
  std::string text;   // as stored in the sort file, cut to 20 characters
  std::string order;  // compared byte by byte: the customers' order
};

// The key of a customer (master and annex record). A field whose contribution starts
// beyond the 20 characters takes no part in the order either; a number or date that
// starts within them sorts by its whole value.
SortKey make_sort_key(const std::string& master, const std::string& annex,
                      const std::vector<SortField>& fields);

// Whether the order can differ from the byte order of the stored texts: a field that
// sorts by value or descending. Only then does the merge need the fields.
bool orders_beyond_text(const std::vector<SortField>& fields);

// The fields as the merge is handed them: "19-,16,1" (a "-" sorts that field descending).
std::string sort_fields_text(const std::vector<SortField>& fields);
// nullopt for anything but such a list of fields 1-23.
std::optional<std::vector<SortField>> parse_sort_fields(std::string_view text);

}  // namespace fd
