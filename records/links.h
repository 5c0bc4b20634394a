#pragma once
// The three link files: sorted (key, customer record) entries for the lookup by ID,
// name and first address line. Record 1 is a header whose int16 holds the next free
// record; entries are records 2 up, ascending byte order of the key, equal keys in the
// order they were filed. A removed entry leaves a "~" sentinel (record 0) at the end.
#include <cstdint>
#include <string>
#include <string_view>

#include "records/fields.h"

namespace fd {

inline constexpr const char* custid_file_name = "CUSTID.QZD";
inline constexpr const char* cusname_file_name = "CUSNAME.QZD";
inline constexpr const char* cusaddr_file_name = "CUSADDR.QZD";

// CUSTID.QZD: 16-byte records; bytes 14-15 are not used.
namespace id_link {
inline constexpr int record_length = 16;
inline constexpr int key_width = 12;
inline constexpr TextField key{0, 12};
inline constexpr Int16Field record{12};
inline constexpr Int16Field header_next_free{12};
inline constexpr TextField unused{14, 2};
}  // namespace id_link

// CUSNAME.QZD and CUSADDR.QZD: 32-byte records.
namespace name_link {
inline constexpr int record_length = 32;
inline constexpr int key_width = 30;
inline constexpr TextField key{0, 30};
inline constexpr Int16Field record{30};
inline constexpr Int16Field header_next_free{30};
}  // namespace name_link

// The two shapes of link file.
enum class LinkKind { Id, Name };

struct LinkFormat {
  int record_length;
  int key_width;
  int record_offset;  // of the int16 customer record (and of the header's next free)
  // IDs may hold NUL bytes (a new customer record starts with them); they compare as spaces.
  bool nul_is_space;
};

constexpr LinkFormat link_format(LinkKind kind) {
  return kind == LinkKind::Id ? LinkFormat{16, 12, 12, true} : LinkFormat{32, 30, 30, false};
}

// The key of a removed entry: "~" over the key (in CUSTID ten of them and two spaces).
std::string sentinel_key(LinkKind kind);

// A whole entry record: key (space-padded, cut to the key width) and customer record.
// In CUSTID the unused bytes are spaces.
std::string link_entry(LinkKind kind, std::string_view key, int customer_record);
// A header record: a blank key and the next free record. (The address-link rebuild
// writes its own form, with the number in the key too.)
std::string link_header(LinkKind kind, int next_free);

// Key comparison on code-page values, shorter sorting first; IDs compare NUL as space.
int compare_link_keys(LinkKind kind, std::string_view a, std::string_view b);

}  // namespace fd
