// An L line: a load taken on at the terminal. Its pop-up asks the fuel, gallons, cost
// and amount; the load is posted as an item under the vendor's number and a payable to
// the vendor. No customer is touched.
#include "lookup/truck_load.h"

#include <cmath>

#include "common/figures.h"
#include "common/screen_helpers.h"
#include "common/screen_save.h"
#include "common/trap.h"
#include "lookup/fuel_prices.h"
#include "platform/cp437.h"
#include "programs/PAYPOST/messages.h"
#include "programs/PAYPOST/route_entry.h"
#include "programs/PAYPOST/route_rules.h"
#include "records/fields.h"
#include "records/number.h"

namespace fd::paypost {

namespace {

struct Load {
  std::string fuel;
  double gallons = 0, cost = 0, amount = 0;
};

enum class LoadStep { type, gallons, cost, amount };
using LoadGo = Go<LoadStep>;
using LoadOffer = std::optional<std::string>;

void draw_load_box(Context& ctx, const std::string& ticket) {
  const std::string rule = double_rule(39);
  ctx.at(2, 20, std::string("╔"_cp437) + rule + std::string("╗"_cp437));
  const char* labels[] = {"      -- TRUCK LOADING ---",
                          "VENDOR:   ",
                          "TICKET:   ",
                          "FUEL TYPE:",
                          "GALLONS:  ",
                          "PRICE/GAL:",
                          "AMOUNT:   "};
  for (int i = 0; i < 7; ++i) {
    std::string text = labels[i];
    if (i == 2) text += ticket;
    ctx.at(3 + i, 20, std::string("║"_cp437) + fit(text, 39) + std::string("║"_cp437));
  }
  ctx.at(10, 20, std::string("╚"_cp437) + rule + std::string("╝"_cp437));
}

// The remembered cost of the fuel loaded: the load's default cost, and what it leaves.
double& remembered_cost(RememberedPrices& prices, const std::string& fuel) {
  return fd::remembered_cost(prices, *fuel_of_line(fuel.empty() ? ' ' : fuel[0], false, FuelRule::letter));
}

LoadOffer offer_cost(RememberedPrices& prices, const Load& d) {
  return fit(digits(sng(remembered_cost(prices, d.fuel)), 8) + " ", 8);
}

LoadOffer offer_amount(Load& d, Travel) {
  return fit(digits(sng(delivery_amount(d.gallons, d.cost)), 8) + " ", 8);
}

// The fuel and the amount take any key as Enter; the gallons are taken going back too.
std::vector<FieldStep<Load, LoadStep>> load_table(RememberedPrices& prices) {
  constexpr FieldKind number = FieldKind::number;
  const auto fuel = [](Load& d, const Answer& a) {
    d.fuel = a.text.substr(0, 1);
    return LoadGo::next();
  };
  const auto gallons = [](Load& d, const Answer& a) {
    d.gallons = value_of(a.text);
    return LoadGo::next();
  };
  const auto back_from_gallons = [gallons](Load& d, const Answer& a) {
    gallons(d, a);
    return LoadGo::to(LoadStep::type);
  };
  const auto cost = [](Load& d, const Answer& a) {
    d.cost = value_of(a.text);
    return LoadGo::next();
  };
  const auto amount = [](Load& d, const Answer& a) {
    d.amount = cents_of(a.text);
    return LoadGo::next();
  };
  std::vector<FieldStep<Load, LoadStep>> table = {
      {.id = LoadStep::type,
       .prompt = load_type_prompt,
       .at = Place::fixed(6, 31),
       .offer = [](Load&, Travel) -> LoadOffer { return "I"; },
       .take = fuel,
       .up = fuel},
      {.id = LoadStep::gallons,
       .prompt = load_gallons_prompt,
       .at = Place::fixed(7, 31),
       .width = 8,
       .kind = number,
       .take = gallons,
       .up = back_from_gallons},
      {.id = LoadStep::cost,
       .prompt = price_prompt,
       .at = Place::fixed(8, 31),
       .kind = number,
       .offer = [&prices](Load& d, Travel) { return offer_cost(prices, d); },
       .take = cost,
       .up = go_to<Load>(LoadStep::gallons)},
      {.id = LoadStep::amount,
       .prompt = delivery_amount_prompt,
       .at = Place::fixed(9, 31),
       .kind = number,
       .offer = offer_amount,
       .take = amount,
       .up = amount},
  };
  for (auto& s : table) s.esc = restart_page<Load, LoadStep>;
  return table;
}

}  // namespace

void RouteEntry::truck_load(const Line& l, const std::string& vendor_text) {
  const int vendor_number =
      static_cast<int>(std::nearbyint(std::fmax(std::fmin(text_to_number(vendor_text), 32766), -32768)));
  const int vendor_record = vendor_number + 1;
  Load load;
  {
    ScreenSave save(ctx, 2, 10, 20, 60);
    draw_load_box(ctx, l.ticket);
    if (vendor_number < 0) {
      ctx.at(4, 31, "FUEL VENDOR");
    } else {
      std::string vendor;
      step(ctx, [&] { vendor = read_vendor(ctx.files(), vendor_record); });
      if (!vendor.empty()) ctx.at(4, 31, blank_nuls(vendor::vendor_name.get(vendor).substr(0, 27)));
    }
    FieldSteps<Load, LoadStep>(ctx, prompter, keys, load_table(prices)).run(load, 0);
    // Nothing of the load is written when the item file has no room for its item.
    items.recount();
    if (std::string why = items.refusal(nullptr); !why.empty()) {
      prompter.refuse(why);
      return;
    }
  }
  // The load's cost is remembered with the load's own posting, not left for a next line.
  RememberedPrices with_cost = prices;
  remembered_cost(with_cost, load.fuel) = load.cost;
  const Item it{.customer_rec = int16_of(vendor_record),
                .ticket = load.fuel + l.ticket,
                .item_date = entry_date,
                .item_type = 'L',
                .truck = truck,
                .price_per_gal = load.cost,
                .gallons = load.gallons,
                .load_product = load.fuel + "L"};
  const std::string load_item = encode(it);
  PostResult posted;
  step(ctx, [&] {
    items.recount();
    posted = post_truck_load(ctx.files(), posting,
                             {.items = {load_item},
                              .vendor_record = vendor_record,
                              .ticket = l.ticket,
                              .date = entry_date,
                              .amount = load.amount,
                              .header = remembered_prices_update(with_cost)});
  });
  if (!posted.ok()) prompter.refuse(posted.refusal);
  ctx.at(21, 1, grid_row);
}

}  // namespace fd::paypost
