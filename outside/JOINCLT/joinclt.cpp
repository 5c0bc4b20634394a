#include "outside/JOINCLT/joinclt.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <queue>
#include <tuple>

#include "common/data_lock.h"
#include "common/file_replace.h"
#include "common/frame.h"
#include "common/screen_helpers.h"
#include "common/trap.h"
#include "platform/failure.h"
#include "records/customer.h"
#include "records/number.h"
#include "records/record_image.h"
#include "records/sort_files.h"
#include "records/sort_order.h"

namespace fd {

std::vector<SortLine> read_sort_lines(std::string_view text) {
  std::vector<SortLine> out;
  if (auto eof = text.find('\x1a'); eof != std::string_view::npos) text = text.substr(0, eof);
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    end = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view line = text.substr(at, end - at);
    at = end;
    std::string_view body = line;
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.remove_suffix(1);
    if (body.find_first_not_of(' ') == std::string_view::npos) continue;
    // The key is what the quotes after the first comma enclose; it may hold anything else.
    const std::size_t comma = body.find(',');
    const std::size_t open = comma == std::string_view::npos ? comma : body.find('"', comma);
    const std::size_t close = body.rfind('"');
    if (open == std::string_view::npos || close <= open) throw Failure(failure::input_past_end, "bad sort line");
    const double record = text_to_number(body.substr(0, comma));
    std::string key(body.substr(open + 1, close - open - 1));
    std::string order = key;
    out.push_back({std::move(key), std::string(body) + "\r\n",
                   record >= 1 && record <= INT16_MAX ? static_cast<int>(record) : 0, std::move(order)});
  }
  return out;
}

std::string merge_parts(const std::vector<std::vector<SortLine>>& parts) {
  using Head = std::tuple<const std::string*, std::size_t, std::size_t>;  // key, part, position
  auto later = [](const Head& a, const Head& b) {
    if (*std::get<0>(a) != *std::get<0>(b)) return *std::get<0>(b) < *std::get<0>(a);
    return std::get<1>(a) > std::get<1>(b);
  };
  std::priority_queue<Head, std::vector<Head>, decltype(later)> heads(later);
  std::size_t size = 0;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    if (!parts[p].empty()) heads.emplace(&parts[p][0].order, p, 0);
    for (const SortLine& l : parts[p]) size += l.line.size();
  }
  std::string out;
  out.reserve(size);
  while (!heads.empty()) {
    auto [key, p, i] = heads.top();
    heads.pop();
    out += parts[p][i].line;
    if (i + 1 < parts[p].size()) heads.emplace(&parts[p][i + 1].order, p, i + 1);
  }
  return out;
}

namespace {

// The sort name as the customer sort writes it: an optional drive, then a base of up to
// eight characters. Anything else is not a name this merge may write.
bool sound_sort_name(const std::string& name) {
  std::string base = name;
  if (base.size() >= 2 && base[1] == ':') base = base.substr(2);
  if (base.empty() || base.size() > 8) return false;
  return base.find_first_of(" .\\:/") == std::string::npos;
}

// Each entry's order made again from the customer it names, as the sort made it.
void order_by_fields(Context& ctx, const std::vector<SortField>& key_fields,
                     std::vector<std::vector<SortLine>>& parts) {
  const std::string master_name = ctx.settings.data_drive + customer_file_name;
  if (!ctx.files().exists(master_name)) throw Failure(failure::file_not_found, master_name);
  CustomerFiles customers(ctx.files(), ctx.settings.data_drive);
  const RecordImage master(customers.master()), annex(customers.annex());
  const std::string no_master(customer::record_length, '\0'), no_annex(annex::record_length, '\0');
  for (auto& part : parts)
    for (SortLine& l : part) {
      const bool named = l.record >= 1;
      l.order = make_sort_key(named ? master.record(l.record) : no_master,
                              named ? annex.record(l.record) : no_annex, key_fields)
                    .order;
    }
}

void merge(Context& ctx) {
  FileSystem& fs = ctx.files();
  auto control = fs.read_text(merge_control_file_name);
  if (!control) throw Failure(failure::file_not_found, merge_control_file_name);
  InputFields fields(*control);
  const std::string name = fields.read_line();
  // Checked before it becomes an int: the file may hold any number.
  const double passes_value = std::nearbyint(text_to_number(fields.read_line()));
  if (!sound_sort_name(name) || !(passes_value >= 1 && passes_value <= 99))
    throw Failure(failure::bad_file_name, "MRGCON: " + name);
  const int passes = static_cast<int>(passes_value);
  std::optional<std::vector<SortField>> key_fields;
  if (!fields.at_end()) {
    key_fields = parse_sort_fields(fields.read_line());
    if (!key_fields) throw Failure(failure::bad_file_name, "MRGCON: key fields");
  }

  ctx.at(5, 3, "MERGING " + name + ".SRT");
  std::vector<std::vector<SortLine>> parts;
  for (int p = 1; p <= passes; ++p) {
    auto text = fs.read_text(part_file_name(name, p));
    if (!text) throw Failure(failure::file_not_found, part_file_name(name, p));
    parts.push_back(read_sort_lines(*text));
  }
  if (key_fields && !key_fields->empty()) order_by_fields(ctx, *key_fields, parts);
  // The sort file is whole on disk before anything it was made from goes.
  replace_whole_file(ctx, name + ".SRT", merge_parts(parts));
  for (int p = 1; p <= passes; ++p) fs.remove(part_file_name(name, p));
  fs.remove(merge_control_file_name);
}

}  // namespace

void joinclt_main(Context& ctx) {
  // Held until the merge has chained back to the menu.
  std::unique_ptr<FileLock> lock;
  step(ctx, [&] { start_program(ctx, "JOINCLT"); });
  step(ctx, [&] { lock = take_data_lock(ctx); });
  if (!lock) throw FatalEnd{};  // never merge unlocked
  bool merged = false;
  step(ctx, [&] {
    merge(ctx);
    merged = true;
  });
  if (!merged) throw FatalEnd{};
  exit_to_menu(ctx);
}

}  // namespace fd
