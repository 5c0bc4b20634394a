// KEYORDER: the customer sort. Customers are loaded in passes of at most 3000 keys
// (and what the key memory allows), each pass sorted and written as a part file; one
// pass becomes the sort file at once, more are merged by JOINCLT.
#include "programs/KEYORDER/keyorder.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "common/editor.h"
#include "common/file_replace.h"
#include "common/help.h"
#include "common/input_line.h"
#include "common/program.h"
#include "common/screen_helpers.h"
#include "lookup/namrtn.h"
#include "platform/cp437.h"
#include "programs/KEYORDER/messages.h"
#include "programs/KEYORDER/sort_key.h"
#include "records/customer.h"
#include "records/number.h"
#include "records/record_image.h"
#include "records/sort_files.h"
#include "records/sort_order.h"

namespace fd {

namespace {

using keyorder::KeyDef;

constexpr int pass_keys = 3000;
// The memory one pass's keys may take. The pass holds no more keys than half of it
// allows at the longest key seen, which with keys of 20 characters is far above 3000:
// the 3000 bound decides, as on any machine with room to spare.
constexpr long key_memory = 4L * 1024 * 1024;

// Each part is reduced to two digits, so the text keeps the form hh:mm:ss.
std::string time_of_day(Context& ctx) {
  DateTime t = ctx.p.clock.now();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  return buf;
}

// A positive number keeps its leading blank, so 12 gives " 12". Callers that want bare digits drop
// the first character.
std::string plain(int v) {
  return number_to_text(i16(v));
}

// A typed sort name: eight characters at most, cut at a space, ".", "\", ":" or "/", so
// it always names a file of the data directory.
std::string sort_base_name(std::string typed) {
  // The length is cut first: "MY FILE.SRT" becomes "MY FILE." and then "MY". A name that begins
  // with one of the stop characters comes out empty, and ask_name then uses the default.
  if (typed.size() > 8) typed.resize(8);
  for (char stop : {' ', '.', '\\', ':', '/'}) {
    const auto at = typed.find(stop);
    if (at != std::string::npos) typed.resize(at);
  }
  return typed;
}

// A key's field number as typed: "19", or "19-" for the largest first.
std::string field_text(const KeyDef& key) {
  return plain(key.field).substr(1) + (key.descending ? "-" : "");
}

// A "-" after the field number sorts that key descending.
bool typed_descending(const std::string& answer) {
  const std::string used = used_part(answer);
  const auto last = used.find_last_not_of(' ');
  return last != std::string::npos && used[last] == '-';
}

struct Keyorder {
  Context& ctx;
  HotKeys keys{{edit::question, [this] { show_help(ctx); }}};
  // Drive and base name without an extension. The part files and the .SRT file are named from it.
  std::string sort_name;
  std::optional<CustomerFiles> customers;
  // The next free customer record, one past the last. Customers start at record 2, so the initial
  // 2 means none, and the number of customers is this less 2.
  int customer_records = 2;
  std::vector<KeyDef> defs;

  explicit Keyorder(Context& c) : ctx(c) { ctx.at(4, 36, "CUSTOMER SORT"); }

  void list_sort_files() {
    const std::vector<std::string> names = ctx.files().list("*.SRT");
    if (names.empty()) return;
    ctx.colour(ctx.settings.bg_colour, ctx.settings.fg_colour);
    int row = 15, col = 17;
    for (const std::string& n : names) {
      if (col + static_cast<int>(n.size()) > 77) {
        if (++row > 21) break;
        col = 2;
      }
      ctx.at(row, col, n);
      col += static_cast<int>(n.size()) + 1;
    }
    ctx.normal_colours();
    ctx.at(15, 2, "EXISTING FILES ");
  }

  void ask_name() {
    message_box(ctx, keyorder::name_prompt);
    list_sort_files();
    ctx.locate(5, 2);
    const std::string base = sort_base_name(line_input(ctx, "ENTER NAME OF SORTED FILE (or RETURN for default)"));
    sort_name = base.empty() ? std::string(default_sort_name) : base;
  }

  void key_screen() {
    ctx.locate(2, 6);
    ctx.print_using(" ##### ITEMS ACTIVE", {i16(customer_records - 2), semi});
    // Printed: the number with its spaces either side ("KEY  1 : ").
    for (int k = 1; k <= keyorder::max_keys; ++k) {
      ctx.locate(k + 6, 2);
      ctx.print({std::string("KEY "), i16(k), std::string(": "), semi});
    }
    auto bar = [](const char* rest) { return std::string("║"_cp437) + rest; };
    ctx.at(13, 1, bar("FIELD ID'S ARE:"));
    ctx.at(14, 1, bar("     1- CLIENT NAME               2- PHONE NUMBER 1       3- ADDRESS"));
    ctx.at(15, 1, bar("     4- 2ND  ADDRESS              5- CITY                 6- STATE"));
    ctx.at(16, 1, bar("     7- ZIP CODE                  8- PHONE NUMBER 2       9- CUST TYPE"));
    ctx.at(17, 1, bar("    10- FURNACE                  11- COMMENTS            12- K FACTOR"));
    ctx.at(18, 1, bar("    13- TANK SIZE                14- FUEL TYPE           15- TAX STATE"));
    ctx.at(19, 1, bar("    16- LAST SALE"));
    ctx.at(19, 35, "17- GL CODE");
    ctx.at(19, 59, "18- LAST PAID");
    ctx.at(20, 1, bar("    19- OPEN BALANCE"));
    ctx.at(20, 35, "20- AREA");
    ctx.at(20, 59, "21- DISCOUNT");
    ctx.at(21, 1, bar("    22- BUDGET AMOUNT > <"));
    ctx.at(21, 35, "23- PAST DUE AMT");
    ctx.at(6, 1, bar("  FIELD ID     ---MATCHING DESCRIPTION, or (ENTER) for ALL"));
  }

  void key_entry() {
    std::vector<KeyDef> d(keyorder::max_keys + 1);
    int k = 1;
    bool ask_field_number = true;
    bool refused = false;
    while (k <= keyorder::max_keys) {
      KeyDef& key = d[static_cast<std::size_t>(k)];
      if (ask_field_number) {
        message_box(ctx, refused ? keyorder::no_such_field : keyorder::field_prompt);
        if (refused) ctx.beep();
        refused = false;
        const FieldResult typed = ask_field(ctx, k + 6, 10, field_text(key) + "  ", keys, FieldKind::number);
        if (k > 1 && edit::went_back(typed.code)) {
          --k;
          continue;
        }
        const double value = text_to_number(typed.text);
        if (value <= 0) {
          d.resize(static_cast<std::size_t>(k));
          defs.assign(d.begin() + 1, d.end());
          return;
        }
        const double field = std::nearbyint(value);
        // Above 23, or an answer below one half that rounds to 0, names no field.
        if (field < 1 || field > keyorder::field_count) {
          refused = true;
          continue;
        }
        key.field = static_cast<int>(field);
        key.descending = typed_descending(typed.text);
      }
      ask_field_number = true;
      message_box(ctx, keyorder::selection_prompt);
      std::string def;
      if (key.field == 23) {
        message_box(ctx, keyorder::past_due_prompt);
        def = " ";
      } else {
        if (key.field == 22) message_box(ctx, keyorder::budget_prompt);
        def = fit(key.selection, 20);
      }
      const FieldResult typed = ask_field(ctx, k + 6, 20, def, keys);
      if (typed.code == edit::left_out) continue;
      if (k > 1 && edit::went_back(typed.code)) {
        --k;
        ask_field_number = false;
        continue;
      }
      key.selection = used_part(typed.text);
      ++k;
    }
    defs.assign(d.begin() + 1, d.end());
  }

  void sorting_screen() {
    ctx.screen().clear();
    const int n = static_cast<int>(defs.size());
    ctx.at(3, 20, std::string("╔"_cp437) + double_rule(40) + std::string("╗"_cp437));
    for (int row = 4; row < 4 + n + 3; ++row) {
      ctx.at(row, 20, std::string("║"_cp437));
      ctx.at(row, 61, std::string("║"_cp437));
    }
    ctx.at(4 + n + 3, 20, std::string("╚"_cp437) + double_rule(40) + std::string("╝"_cp437));
    ctx.at(4, 30, " SORTING " + ctx.settings.data_drive + customer_file_name);
    ctx.at(5, 25, " SAVING FILE IN " + sort_name + ".SRT");
    ctx.at(6, 21, "SORTING BY:");
    ctx.at(6, 35, "MATCHING ON:");
    for (int i = 1; i <= n; ++i) {
      const KeyDef& d = defs[static_cast<std::size_t>(i - 1)];
      ctx.locate(i + 6, 21);
      // " 19  OPEN BALANCE", or " 19- OPEN BALANCE" for the largest first.
      ctx.print(
          {number_to_text(i16(d.field)) + (d.descending ? "- " : "  ") + keyorder::sorting_name(d.field),
           semi});
      ctx.at(i + 6, 44, d.selection);
    }
  }

  // The keys of one pass, sorted and saved as a part (or, when it is the only pass, as the
  // sort file itself).
  struct Pass {
    std::vector<keyorder::SortEntry> entries;
    bool stopped = false;  // the pass was full before the last customer
  };

  // Loads keys from next_record on until a pass holds as many as it may; moves
  // next_record past what was loaded and counts the pass.
  Pass load_pass(RecordImage& master, RecordImage& annex, int& next_record, int& pass_count, int line) {
    ctx.locate(line, 1);
    ctx.print({std::string(". . . . L O A D I N G , Please wait....."), comma, time_of_day(ctx)});
    Pass pass;
    int n = 0, longest = 1, loaded = 1;
    const long capacity = key_memory / 2 - 50;
    ctx.locate(23, 1);
    ctx.print_using("#####  RECORDS ", {i16(customer_records - 2), semi});
    for (int r = next_record; r <= customer_records - 1; ++r) {
      ctx.locate(23, 40);
      ctx.print({i16(r - 1), semi});
      ++loaded;
      if (loaded >= capacity / longest || n >= pass_keys) {
        ++pass_count;
        next_record = r;
        pass.stopped = true;
        return pass;
      }
      std::optional<SortKey> key = keyorder::build_key(master.record(r), annex.record(r), defs);
      if (!key) continue;
      longest = std::max(longest, static_cast<int>(key->text.size()));
      ++n;
      pass.entries.push_back({std::move(*key), r});
    }
    next_record = customer_records;
    ++pass_count;
    return pass;
  }

  void sort_and_save(Pass& pass, int pass_count, int sorting_line) {
    ctx.at(sorting_line, 1, std::string(78, ' '));
    ctx.locate(sorting_line, 1);
    ctx.print({std::string("SORTING,"), i16(static_cast<int>(pass.entries.size())),
               std::string("RECORDS, PLEASE WAIT"), std::string(" "), time_of_day(ctx)});
    keyorder::partition_sort(pass.entries);
    ctx.print({std::string("DONE SORT"), std::string(" "), time_of_day(ctx)});
    ctx.print({std::string(" SAVING SORTED FILE, Please wait.....")});
    ctx.print({time_of_day(ctx)});
    const std::string part = part_file_name(sort_name, pass_count);
    ctx.print({part});
    std::string bytes;
    for (const keyorder::SortEntry& e : pass.entries) bytes += sort_entry_line(e.record, e.key.text);
    // The only pass is the sort file: it replaces the old one whole, so that a stop
    // leaves that one or the new, never none.
    const bool only_pass = pass_count == 1 && !pass.stopped;
    step(ctx, [&] { replace_whole_file(ctx, only_pass ? sort_name + ".SRT" : part, bytes); });
  }

  // Parts to merge: the merge control file, then the merge program.
  [[noreturn]] void merge_parts(int pass_count) {
    // The merge is told the fields only when their order is not that of the key texts.
    const std::vector<SortField> fields = keyorder::sort_fields(defs);
    const std::string order = orders_beyond_text(fields) ? sort_fields_text(fields) : std::string();
    step(ctx, [&] {
      replace_whole_file(ctx, merge_control_file_name, merge_control_text(sort_name, pass_count, order));
    });
    chain_to(ctx, "JOINCLT");
  }

  void run_passes() {
    RecordImage master(customers->master()), annex(customers->annex());
    const int key_count = static_cast<int>(defs.size());
    int next_record = 2, pass_count = 0;
    const int sorting_line = key_count + 8;
    int line = sorting_line;
    // At least one pass: with no customer records it leaves an empty sort file, which
    // readers take as "no customer matched", instead of an old one or none.
    do {
      Pass pass = load_pass(master, annex, next_record, pass_count, line);
      sort_and_save(pass, pass_count, sorting_line);
      line = ctx.screen_out.row();
    } while (next_record < customer_records);
    if (pass_count <= 1) exit_to_menu(ctx);
    merge_parts(pass_count);
  }

  void run() {
    if (!customer_master_exists(ctx)) {
      message_box(ctx, no_customer_file_message(ctx));
      ctx.keyboard().hold(last_message_hold_ms);
      exit_to_menu(ctx);
    }
    ask_name();
    // The record count is taken together with the opening, because the screens and the passes both
    // depend on it.
    step(ctx, [&] {
      customers.emplace(open_customer_files(ctx));
      customer_records = customers->next_customer_record();
    });
    // If customers is still empty the files were not opened, and run_passes uses it without a
    // further test.
    if (!customers) exit_to_menu(ctx);
    key_screen();
    key_entry();
    sorting_screen();
    run_passes();
  }
};

}  // namespace

void keyorder_main(Context& ctx) {
  run_dialogue<Keyorder>(ctx, {.own_name = "KEYORDER", .writes_data = true});
}

}  // namespace fd
