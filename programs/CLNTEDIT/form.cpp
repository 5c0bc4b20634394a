// The customer form as a table: one row per item, from which the runner edits it and
// show() draws it.
#include "programs/CLNTEDIT/form.h"

#include <cmath>
#include <utility>

#include "common/dates.h"
#include "common/figures.h"
#include "common/screen_helpers.h"
#include "common/trap.h"
#include "programs/CLNTEDIT/messages.h"
#include "records/customer.h"
#include "records/number.h"

namespace fd::clntedit {

namespace {

using Go = fd::Go<Item>;
using Step = FieldStep<Form, Item>;

Item numbered(int n) {
  return static_cast<Item>(n);
}
int number_of(Item id) {
  return static_cast<int>(id);
}

enum class Rec { master, annex };
// What a text item offers: the stored text, or its NUL bytes as blanks.
enum class Offer { as_stored, nuls_as_blanks };
std::string& of(Form& f, Rec r) {
  return r == Rec::annex ? f.annex : f.master;
}
const std::string& of(const Form& f, Rec r) {
  return r == Rec::annex ? f.annex : f.master;
}

// ---- the ranges the form holds ----

void keep_k_factor(Form& f) {
  const double k = customer::k_factor.get(f.master);
  if (!(k >= 0 && k <= 50)) customer::k_factor.set(f.master, 0);
}
void keep_reserve(Form& f) {
  const int reserve = customer::reserve.get(f.master);
  if (reserve < 0 || reserve > customer::tank_size.get(f.master)) customer::reserve.set(f.master, 0);
}
void keep_bill_to(Form& f) {
  const int bill = customer::bill_to.get(f.master);
  if (bill < 1 || bill >= f.next_free) customer::bill_to.set(f.master, 0);
}
void keep_budget(Form& f) {
  const double budget = customer::budget_limit.get(f.master);
  if (!(budget >= 0 && budget <= 4000)) customer::budget_limit.set(f.master, 0);
}
// A smaller tank leaves no reserve above it.
void reserve_within_tank(Form& f) {
  if (customer::reserve.get(f.master) > customer::tank_size.get(f.master)) customer::reserve.set(f.master, 0);
}

// Stores a numeric value: an int16 that does not fit leaves the field as it was.
void store_int(Context& ctx, Form& form, const Int16Field& f, std::string_view text) {
  step(ctx, [&] { f.set(form.master, std::nearbyint(text_to_number(text))); });
}
void store_single(Context& ctx, Form& form, const SingleField& f, std::string_view text) {
  step(ctx, [&] { f.set(form.master, text_to_number(text)); });
}

// ---- how a stored value is shown ----

using Show = std::function<void(Context&, const Form&, Place)>;

Show shows_text(Rec rec, TextField f) {
  return [rec, f](Context& ctx, const Form& form, Place p) {
    ctx.at(p.row, p.col, blank_nuls(f.get(of(form, rec))));
  };
}
Show shows_whole(Int16Field f) {
  return [f](Context& ctx, const Form& form, Place p) {
    ctx.at(p.row, p.col, number_to_text(i16(f.get(form.master))));
  };
}
Show shows_single(SingleField f) {
  return [f](Context& ctx, const Form& form, Place p) {
    ctx.at(p.row, p.col, number_to_text(sng(f.get(form.master))));
  };
}
Show shows_using(std::string_view picture, std::function<Number(const Form&)> value) {
  return [picture, value](Context& ctx, const Form& form, Place p) {
    ctx.locate(p.row, p.col);
    ctx.print_using(picture, {value(form), semi});
  };
}

// ---- where an item leads ----

// An answer stored: while adding the item after `counted` (past the last, the save),
// else the item prompt.
std::function<Go(const Form&)> following(Item counted) {
  return [counted](const Form& f) {
    if (!f.adding) return Go::to(Item::choose);
    const int next =
        counted == Item::client && f.name_before_phone_2 ? number_of(Item::phone_2) : number_of(counted) + 1;
    return next > last_item ? Go::done() : Go::to(numbered(next));
  };
}

// A backward key on an item: "@" to the item prompt (unless it goes back as Up does),
// else the item before.
Step::Route back(Context& ctx, Item id, bool at_goes_back) {
  return [&ctx, id, at_goes_back](Form& f, const Answer& a) {
    if (a.code == edit::at_sign && !at_goes_back) return Go::to(Item::choose);
    switch (id) {
      case Item::client:
        ctx.beep();
        return Go::again();
      case Item::phone_1:
        f.name_before_phone_2 = true;
        return Go::to(Item::client);
      case Item::reserve:
        return Go::to(Item::tank_size);  // the reserve part goes back to the tank part
      default:
        f.name_before_phone_2 = false;
        return Go::to(numbered(number_of(id) - 1));
    }
  };
}

Go leave(Form&, const Answer&) {
  return Go::leave();
}

// ---- the kinds of item ----

struct Kinds {
  Context& ctx;
  Prompter& prompter;

  FormRow item(Item id, Place at, Show show, FieldKind kind = FieldKind::text,
               bool at_goes_back = false) const {
    Step s;
    s.id = id;
    if (number_of(id) <= last_item) s.prompt = item_hints[static_cast<std::size_t>(number_of(id))];
    s.at = at;
    s.kind = kind;
    s.up = back(ctx, id, at_goes_back);
    s.esc = leave;
    s.then = following(id);
    return {std::move(s), at, std::move(show)};
  }

  FormRow text(Item id, Place at, Rec rec, TextField f, Offer offer = Offer::as_stored,
               FieldKind kind = FieldKind::text) const {
    FormRow r = item(id, at, shows_text(rec, f), kind);
    r.step.offer = [rec, f, offer](Form& form, Travel) -> std::optional<std::string> {
      const std::string now = f.get(of(form, rec));
      return offer == Offer::nuls_as_blanks ? blank_nuls(now) : now;
    };
    r.step.take = [rec, f](Form& form, const Answer& a) {
      f.set(of(form, rec), a.text);
      return Go::next();
    };
    return r;
  }

  // A real date MM/DD/YY, or left blank for none. A refused date is asked again as
  // typed, under its message.
  FormRow date(Item id, Place at, Rec rec, TextField f) const {
    FormRow r = item(id, at, shows_text(rec, f));
    r.step.offer = [rec, f](Form& form, Travel) -> std::optional<std::string> {
      if (form.date_typed) return *std::exchange(form.date_typed, std::nullopt);
      return f.get(of(form, rec));
    };
    r.step.take = [&c = ctx, &p = prompter, rec, f, at](Form& form, const Answer& a) {
      if (is_blank_date(a.text)) {
        f.set(of(form, rec), a.text);
        return Go::next();
      }
      if (std::string date = a.text; check_entry_date(c, date).accepted()) {
        f.set(of(form, rec), date);
        c.at(at.row, at.col, date);
        return Go::next();
      }
      form.date_typed = fit(a.text, 8);
      p.keep_message();
      return Go::again();
    };
    return r;
  }

  // An int16 offered as its digits in a field of `width`. With `cells`, the number shown
  // with its leading blank is a column wider than those digits: the cells either takes
  // are cleared for the edit and the value shown over all of them afterwards, so no
  // digit of the old value stays beside the new.
  FormRow whole(Item id, Place at, Int16Field f, std::size_t width, std::size_t cells = 0,
                void (*rule)(Form&) = nullptr) const {
    FormRow r = item(id, at, shows_whole(f), FieldKind::number);
    r.step.offer = [&c = ctx, at, f, width, cells](Form& form, Travel) -> std::optional<std::string> {
      if (cells) c.at(at.row, at.col, std::string(cells, ' '));
      return digits(i16(f.get(form.master)), width);
    };
    auto shown_over_cells = [&c = ctx, at, f, cells](const Form& form) {
      if (cells) c.at(at.row, at.col, number_text(i16(f.get(form.master)), cells));
    };
    r.step.take = [&c = ctx, f, rule, shown_over_cells](Form& form, const Answer& a) {
      store_int(c, form, f, a.text);
      if (rule) rule(form);
      shown_over_cells(form);
      return Go::next();
    };
    r.step.up = [up = r.step.up, shown_over_cells](Form& form, const Answer& a) {
      shown_over_cells(form);
      return up(form, a);
    };
    return r;
  }

  // A single offered as its digits in a field of `width`; "@" goes back as Up does.
  FormRow single(Item id, Place at, SingleField f, std::size_t width, void (*rule)(Form&)) const {
    FormRow r = item(id, at, shows_single(f), FieldKind::number, true);
    r.step.offer = [f, width](Form& form, Travel) -> std::optional<std::string> {
      return digits(sng(f.get(form.master)), width);
    };
    r.step.take = [&c = ctx, f, rule](Form& form, const Answer& a) {
      store_single(c, form, f, a.text);
      rule(form);
      return Go::next();
    };
    return r;
  }

  // Shown by `show`, and shown so again once stored.
  FormRow redrawn_by(Show show, FormRow r) const {
    r.show = show;
    r.step.take = [&c = ctx, take = r.step.take, show, at = r.step.at](Form& f, const Answer& a) {
      const Go go = take(f, a);
      show(c, f, at);
      return go;
    };
    return r;
  }

  // The second part of item 17, whose field starts a column left of the number shown.
  // Any key but Esc takes it.
  FormRow bill_to() const {
    const Place at = Place::fixed(15, 74);
    FormRow r = item(Item::bill_to, at, shows_whole(customer::bill_to), FieldKind::number);
    r.shown = Place::fixed(15, 75);
    r.step.prompt = bill_to_hint;
    r.step.then = following(Item::tax_state);
    r.step.offer = [&c = ctx, at](Form& form, Travel) -> std::optional<std::string> {
      c.at(at.row, at.col, std::string(6, ' '));
      const int bill = customer::bill_to.get(form.master);
      return bill == 8224 ? std::string(5, ' ') : digits(i16(bill), 5);
    };
    r.step.take = [&c = ctx, at](Form& form, const Answer& a) {
      store_int(c, form, customer::bill_to, a.text);
      keep_bill_to(form);
      c.at(at.row, at.col, " ");
      c.at(at.row, at.col + 1, number_text(i16(customer::bill_to.get(form.master)), 5));
      return Go::next();
    };
    r.step.up = r.step.take;
    return r;
  }

  // The item prompt: a number 1-25 edits that item, anything else saves. Any key but
  // Esc takes it.
  FormRow choose() const {
    Step s;
    s.id = Item::choose;
    s.prompt = item_prompt;
    s.at = Place::fixed(23, 74);
    s.width = 2;
    s.kind = FieldKind::number;
    s.take = [](Form& f, const Answer& a) {
      const int n = whole_number(a.text);
      if (n < 1 || n > last_item) return Go::done();
      f.name_before_phone_2 = false;
      return Go::to(numbered(n));
    };
    s.up = s.take;
    s.esc = leave;
    const Place at = s.at;
    return {std::move(s), at, {}};
  }
};

Place at(int row, int col) {
  return Place::fixed(row, col);
}

// ---- a row changed from its kind's ----

FormRow then_to(Item next, FormRow r) {
  r.step.then = [next](const Form&) { return Go::to(next); };
  return r;
}
// The second part of an item: under the first part's hint, and counted as that item.
FormRow part_of(Item first, FormRow r) {
  r.step.prompt = {};
  r.step.then = following(first);
  return r;
}
FormRow shown_at(Place shown, FormRow r) {
  r.shown = shown;
  return r;
}
FormRow shown_by(Show show, FormRow r) {
  r.show = std::move(show);
  return r;
}
// The name stored: it is filed again on saving.
FormRow marks_name(FormRow r) {
  r.step.take = [take = r.step.take](Form& f, const Answer& a) {
    f.name_edited = true;
    return take(f, a);
  };
  return r;
}

// The items in the order the item prompt numbers them.
std::vector<FormRow> form_table(Context& ctx, Prompter& prompter) {
  const Kinds k{ctx, prompter};
  using namespace customer;
  using I = Item;
  const Rec m = Rec::master, a = Rec::annex;
  const Offer blanks = Offer::nuls_as_blanks;
  std::vector<FormRow> rows = {
      k.choose(),
      marks_name(k.text(I::client, at(3, 14), m, client_name)),
      k.text(I::address_1, at(5, 14), m, address_1),
      k.text(I::address_2, at(7, 14), m, address_2),
      k.text(I::city, at(9, 14), m, city, blanks),  // as wide as the stored city, adding or changing
      // Two characters are stored; a wider field would run over the box's rule at column 58.
      k.text(I::state, at(9, 55), m, state, blanks),
      k.text(I::zip, at(9, 67), m, zip),
      k.text(I::phone_1, at(3, 58), m, customer_id, blanks),
      k.text(I::phone_2, at(5, 58), m, phone_2),
      k.redrawn_by(shows_using("###.#", [](const Form& f) { return sng(k_factor.get(f.master)); }),
                   k.single(I::k_factor, at(7, 57), k_factor, 5, keep_k_factor)),
      k.date(I::contract_expiry, at(7, 72), a, annex::contract_expiry),
      k.text(I::customer_type, at(12, 5), m, customer_type),
      k.text(I::comments, at(12, 20), m, comments),
      then_to(I::reserve, k.whole(I::tank_size, at(12, 64), tank_size, 4, 6, reserve_within_tank)),
      part_of(I::tank_size, k.whole(I::reserve, at(12, 75), reserve, 4, 5, keep_reserve)),
      // A new record's NUL bytes are offered as blanks, so a short type leaves no NULs behind.
      k.text(I::furnace_type, at(15, 5), m, furnace_type, blanks),
      shown_by(shows_using("##", [](const Form& f) { return i16(delivery_days.get(f.master)); }),
               k.whole(I::delivery_days, at(15, 28), delivery_days, 3)),
      k.text(I::fuel_type, at(15, 38), m, fuel_type),
      then_to(I::bill_to, k.text(I::tax_state, at(15, 62), m, tax_state)),
      k.bill_to(),
      k.date(I::last_delivery, at(18, 5), m, last_delivery),
      k.whole(I::gl_account, at(18, 17), gl_account, 4, 6),
      k.date(I::last_paid, at(18, 33), m, last_paid),
      k.single(I::budget, at(18, 48), budget_limit, 8, keep_budget),
      k.text(I::discount_terms, at(18, 62), a, annex::discount_terms),
      k.text(I::discount_days, at(18, 74), a, annex::discount_days, Offer::as_stored, FieldKind::number),
      shown_at(at(21, 3), k.text(I::comments_2, at(21, 2), a, annex::comments_2)),
      k.text(I::comments_3, at(21, 43), a, annex::comments_3),
  };
  return rows;
}

// The steps of the rows; "@" puts the normal colours back on whichever field it ends.
std::vector<Step> steps_of(Context& ctx, const std::vector<FormRow>& rows) {
  std::vector<Step> steps;
  for (const FormRow& r : rows) {
    Step s = r.step;
    s.up = [&ctx, up = r.step.up](Form& f, const Answer& a) {
      if (a.code == edit::at_sign) ctx.normal_colours();
      return up(f, a);
    };
    steps.push_back(std::move(s));
  }
  return steps;
}

}  // namespace

CustomerForm::CustomerForm(Context& ctx, Prompter& prompter, const HotKeys& keys)
    : ctx_(ctx), rows_(form_table(ctx, prompter)), steps_(ctx, prompter, keys, steps_of(ctx, rows_)) {}

void CustomerForm::show(Form& form) const {
  keep_k_factor(form);
  keep_reserve(form);
  keep_bill_to(form);
  keep_budget(form);
  if (text_to_number(annex::discount_terms.get(form.annex)) < 0.001)
    annex::discount_terms.set(form.annex, "      ");
  for (const FormRow& r : rows_)
    if (r.show) r.show(ctx_, form, r.shown);
}

}  // namespace fd::clntedit
