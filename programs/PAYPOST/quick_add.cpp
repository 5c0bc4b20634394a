// ADD at the customer prompt: a new customer keyed in a small pop-up and filed at once
// (record, annex, link record, header, then its name, address and phone links), so the
// line goes on with it. Esc gives the add up before anything is written.
#include <array>

#include "common/data_lock.h"
#include "common/screen_helpers.h"
#include "common/screen_save.h"
#include "common/trap.h"
#include "lookup/customer_add.h"
#include "lookup/namrtn.h"
#include "platform/cp437.h"
#include "programs/PAYPOST/messages.h"
#include "programs/PAYPOST/route_entry.h"
#include "records/fields.h"
#include "records/links.h"

namespace fd::paypost {

namespace {

// What was typed in each of the pop-up's fields, in their order.
using Typed = std::array<std::string, 8>;
using AddGo = Go<int>;

// Up goes back a field (from the discount days, to the phone); Up on the name takes it.
// Esc in any field leaves the add: nothing is written and the customer is asked again.
std::vector<FieldStep<Typed, int>> quick_add_table() {
  struct Field {
    int row, col, width;
    const char* prompt;
    int back;  // index of the field Up goes to; -1 none
  };
  const Field fields[] = {{17, 48, 30, name_prompt, -1},   {18, 48, 30, address_prompt, 0},
                          {19, 48, 30, city_prompt, 1},    {19, 68, 2, state_prompt, 2},
                          {19, 71, 9, zip_prompt, 3},      {20, 48, 12, phone_prompt, 4},
                          {21, 52, 6, discount_prompt, 5}, {21, 60, 3, discount_days_prompt, 5}};
  std::vector<FieldStep<Typed, int>> steps;
  for (int i = 0; i < 8; ++i) {
    const Field& f = fields[i];
    const auto take = [i](Typed& typed, const Answer& a) {
      typed[static_cast<std::size_t>(i)] = used_part(a.text);
      return AddGo::next();
    };
    steps.push_back({.id = i,
                     .prompt = f.prompt,
                     .at = Place::fixed(f.row, f.col),
                     .width = static_cast<std::size_t>(f.width),
                     .take = take,
                     .up = f.back < 0 ? FieldStep<Typed, int>::Route(take) : go_to<Typed>(f.back),
                     .esc = [](Typed&, const Answer&) { return AddGo::leave(); }});
  }
  return steps;
}

void draw_quick_add_box(Context& ctx) {
  ctx.at(16, 40, std::string("╔"_cp437) + double_rule(39));
  const char* labels[] = {" NAME: ", " ADDRS:", " ADDRS:", " PHONE:", " DISCOUNT"};
  for (int i = 0; i < 5; ++i) ctx.at(17 + i, 40, std::string("║"_cp437) + fit(labels[i], 39));
}

}  // namespace

int RouteEntry::quick_add() {
  ctx.colour(ctx.settings.fg_colour + 16, ctx.settings.bg_colour);
  ctx.at(25, 2, " WAIT..");
  ctx.normal_colours();
  int record = 0;
  // The record is built here and written once it is complete: an Esc leaves nothing
  // behind in the customer file.
  // Unlike new_annex_record(), the open balance starts as eight NULs here.
  Annex annex{.open_balance = std::string(8, '\0')};
  {
    ScreenSave save(ctx, 16, 21, 40, 79);
    draw_quick_add_box(ctx);
    Typed typed;
    if (FieldSteps<Typed, int>(ctx, prompter, keys, quick_add_table()).run(typed, 0) == Outcome::left) {
      ctx.at(25, 2, std::string(7, ' '));
      return 0;
    }
    CustomerMaster added{.customer_id = typed[5],
                         .client_name = typed[0],
                         .address_1 = typed[1],
                         .state = typed[3],
                         .zip = typed[4]};
    set_city_line(added, typed[2]);
    annex.discount_terms = typed[6];
    annex.discount_days = typed[7].substr(0, 2);

    step(ctx, [&] {
      PostingLock held(ctx);
      record = append_customer(ctx, customers, items.links(), added, annex);
    });
  }
  ctx.at(25, 2, std::string(7, ' '));
  return record;
}

}  // namespace fd::paypost
