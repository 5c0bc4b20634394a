// Finding a customer: the exact ID search, the prefix search with its pick list, and
// the standard reading of an answer at a customer prompt.
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "common/screen_helpers.h"
#include "common/screen_save.h"
#include "lookup/namrtn.h"
#include "lookup/pick_list.h"
#include "platform/failure.h"
#include "records/customer.h"
#include "records/number.h"

namespace fd {

CustomerFiles open_customer_files(Context& ctx) {
  return CustomerFiles(ctx.files(), ctx.settings.data_drive);
}

bool customer_master_exists(Context& ctx) {
  return ctx.files().exists(ctx.settings.data_drive + customer_file_name);
}

std::string no_customer_file_message(Context& ctx) {
  std::string dir;
  try {
    const std::string path = ctx.files().host_path(ctx.settings.data_drive + customer_file_name);
    dir = path.substr(0, path.rfind('/') + 1);
  } catch (const Failure&) {
    dir = ctx.settings.data_drive.empty() ? ctx.files().current_dir() : ctx.settings.data_drive;
  }
  const std::string head = "*** NO CUSTOMER FILE IN ";
  const std::size_t room = message_width - head.size();
  // A long directory keeps its end, which tells the most.
  if (dir.size() > room) dir = "..." + dir.substr(dir.size() - (room - 3));
  return head + dir;
}

void leave_without_customer_file(Context& ctx, const std::string& next_program) {
  message_box(ctx, no_customer_file_message(ctx));
  ctx.keyboard().hold(last_message_hold_ms);
  chain_to(ctx, next_program);
}

int find_by_id(Context& ctx, std::string_view search_key) {
  const std::string key = blank_nuls(fit(std::string(search_key), id_link::key_width));
  DataFile file(ctx.files(), ctx.settings.data_drive + custid_file_name, id_link::record_length);
  const double master_records =
      static_cast<double>(ctx.files().length(ctx.settings.data_drive + customer_file_name)) /
      customer::record_length;
  const int next_customer = static_cast<int>(std::nearbyint(master_records + 1));
  int high = static_cast<int>(file.length() / id_link::record_length) + 1;
  int low = 0;
  // The last steps of the search fall in a short stretch of the file: it is read at once.
  constexpr int stretch_records = 256;
  std::unique_ptr<char[]> stretch;  // read over at once: no need to clear it first
  int stretch_first = 0;
  auto entry = [&](int record) -> std::string_view {
    if (!stretch && high - low - 1 <= stretch_records) {
      stretch_first = low + 1;
      const auto bytes = static_cast<std::size_t>(high - low - 1) * id_link::record_length;
      stretch = std::make_unique_for_overwrite<char[]>(bytes);
      file.file().read_at(static_cast<std::uint64_t>(stretch_first - 1) * id_link::record_length, stretch.get(),
                          bytes);
    }
    if (!stretch) {
      file.read(record);
      return file.buffer();
    }
    return std::string_view(stretch.get() + static_cast<std::size_t>(record - stretch_first) * id_link::record_length,
                            id_link::record_length);
  };
  for (;;) {
    const int mid = (high + low) / 2;
    if (mid == high || mid == low) return 0;
    // Record 1 is the header; it sorts before every key.
    if (mid == 1) {
      low = mid;
      continue;
    }
    const std::string_view found = entry(mid);
    const std::string entry_key = blank_nuls(std::string(id_link::key.get(found)));
    const int c = compare_link_keys(LinkKind::Id, key, entry_key);
    if (c < 0) {
      high = mid;
    } else if (c > 0) {
      low = mid;
    } else {
      // An entry past the customer file was left by an addition stopped before its
      // master record: it names no customer.
      const int record = id_link::record.get(found);
      return record < next_customer ? record : 0;
    }
  }
}

std::string no_customer_found_message(std::string_view answer) {
  const std::string head = "NO CUSTOMER FOUND FOR ";
  return head + std::string(answer.substr(0, message_width - head.size()));
}

void say_no_customer_found(Context& ctx, std::string_view answer) {
  ScreenSave covered(ctx, whole_screen);
  ctx.beep();
  message_box(ctx, no_customer_found_message(answer));
  // Until the next key, which stays for the prompt asked again: no key is added to a
  // clerk's or a script's way through the screen.
  ctx.keyboard().hold(std::numeric_limits<int>::max());
}

int find_by_prefix(Context& ctx, const LookupVars& v, const std::string& link_file, std::string_view key,
                   bool* matched) {
  if (matched) *matched = false;
  if (key.empty()) return 0;
  DataFile link(ctx.files(), ctx.settings.data_drive + link_file, name_link::record_length);
  std::optional<CustomerFiles> own_customers;
  CustomerFiles* customers = v.customer_handle;
  if (!customers) customers = &own_customers.emplace(open_customer_files(ctx));
  PickList list(ctx, link, customers->master(), std::string(key));
  if (link_file == cusaddr_file_name) list.agree_as_far_as_stored();
  list.draw_box();
  const int first = list.first_match();
  if (matched) *matched = first != 0;
  return first == 0 ? 0 : list.choose(first, v.hot_keys);
}

namespace {

int prefix_lookup(Context& ctx, const LookupVars& v, const char* link_file, std::string_view key,
                  bool& matched) {
  // Nothing to search for: nothing is covered (the wait sign and the save are of no use).
  if (key.empty()) return 0;
  ScreenSave covered(ctx);
  bool any = false;
  const int picked = find_by_prefix(ctx, v, link_file, key, &any);
  matched = matched || any;
  return picked;
}

}  // namespace

namespace {

bool names_a_record(CustomerAnswerRules::Numbers rule, double number, double record) {
  switch (rule) {
    case CustomerAnswerRules::Numbers::above_zero:
      return number > 0;
    case CustomerAnswerRules::Numbers::one_or_more:
      return number >= 1;
    case CustomerAnswerRules::Numbers::record_from_two:
      return record >= 2;
  }
  return false;
}

}  // namespace

namespace {

CustomerAnswer read_answer(Context& ctx, const LookupVars& v, std::string_view answer,
                           std::string_view id_key, const CustomerAnswerRules& rules, bool& matched) {
  using Rules = CustomerAnswerRules;
  auto by_id = [&] {
    const int found = find_by_id(ctx, id_key);
    return found > 0 && found < rules.id_limit ? found : 0;
  };
  const bool id_first = rules.address == Rules::Address::after_id;
  if (id_first) {
    if (const int found = by_id()) return {found};
  }
  if (answer.starts_with('*') && (answer.size() > 1 || rules.lone_star_is_address)) {
    const int picked = prefix_lookup(ctx, v, cusaddr_file_name, answer.substr(1), matched);
    if (picked != 0 || !id_first) return {picked};
  } else if (!id_first) {
    if (const int found = by_id()) return {found};
  }
  const double number = text_to_number(answer);
  const double record = std::nearbyint(number + 1);
  if (!names_a_record(rules.numbers, number, record))
    return {prefix_lookup(ctx, v, cusname_file_name, answer, matched)};
  if (record > rules.highest_record) {
    if (rules.overflow_past_highest) throw Failure(failure::overflow, "customer number too large");
    return {rules.highest_record, true};
  }
  return {static_cast<int>(record), true};
}

}  // namespace

CustomerAnswer read_customer_answer(Context& ctx, const LookupVars& v, std::string_view answer,
                                    std::string_view id_key, const CustomerAnswerRules& rules) {
  bool matched = false;
  const CustomerAnswer found = read_answer(ctx, v, answer, id_key, rules, matched);
  // A pick list left without a pick showed its customers: nothing more to say. Nor is
  // an empty answer a search (Enter alone at the prompt asks again, as it always did).
  const bool blank = answer.find_first_not_of(' ') == std::string_view::npos;
  if (found.record == 0 && !matched && !blank && v.tell_not_found) say_no_customer_found(ctx, answer);
  return found;
}

int lookup_customer(Context& ctx, const LookupVars& v, std::string_view answer) {
  const CustomerAnswerRules standard{.lone_star_is_address = false,
                                     .numbers = CustomerAnswerRules::Numbers::above_zero,
                                     .highest_record = 32767,
                                     .overflow_past_highest = true};
  return read_customer_answer(ctx, v, answer, answer, standard).record;
}

}  // namespace fd
