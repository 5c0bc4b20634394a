/*
 * Builds link file records and orders their keys; apart from the sentinel, whose widths are
 * written out, both file shapes run through the same code, driven by link_format.
 */
#include "records/links.h"

#include <algorithm>

namespace fd {

std::string sentinel_key(LinkKind kind) {
  return kind == LinkKind::Id ? std::string(10, '~') + "  " : std::string(30, '~');
}

std::string link_entry(LinkKind kind, std::string_view key, int customer_record) {
  const LinkFormat f = link_format(kind);
  std::string r(static_cast<std::size_t>(f.record_length), ' ');
  r.replace(0, static_cast<std::size_t>(f.key_width), fit(key, static_cast<std::size_t>(f.key_width)));
  Int16Field{f.record_offset}.set(r, customer_record);
  return r;
}

std::string link_header(LinkKind kind, int next_free) {
  return link_entry(kind, "", next_free);
}

int compare_link_keys(LinkKind kind, std::string_view a, std::string_view b) {
  const bool nul_is_space = link_format(kind).nul_is_space;
  auto byte = [nul_is_space](char c) {
    // Unsigned, because a plain char may be signed and would put 0x80 before "~" (0x7E).
    auto u = static_cast<unsigned char>(c);
    return (nul_is_space && u == 0) ? static_cast<unsigned char>(' ') : u;
  };
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = byte(a[i]), y = byte(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // The NUL rule covers bytes present, not missing ones: "55" still sorts before "55 " for IDs.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace fd
