// The line's fields as one table on the field-step runner: the ticket (or a command typed
// over it), then type, date, truck, amount, the taxes, gallons, price and cost; a payment
// ends at its amount. Going back from a field keeps what was typed in it, and a number
// left as it was offered keeps the value it had, so passing through a line changes
// nothing (the offered text is cut to the field).
#include <utility>

#include "common/dates.h"
#include "common/figures.h"
#include "programs/ITEMEDIT/dialogue.h"
#include "programs/ITEMEDIT/messages.h"
#include "records/fields.h"
#include "records/number.h"

namespace fd::itemedit {

namespace {

using Go = fd::Go<Step>;
using Row = FieldStep<Line, Step>;
using Offer = std::optional<std::string>;

Go command(Line& line, Command c) {
  line.command = c;
  return Go::leave();
}

// After the ticket field, whatever key ended it: "END", a move, "KILL", or the fields.
Go after_ticket(Line& line, int code) {
  if (is_end(line.ticket)) return command(line, Command::end);
  switch (code) {
    case edit::page_up:
      return command(line, Command::page_up);
    case edit::page_down:
      return command(line, Command::page_down);
    case edit::up:
      return command(line, Command::up);
    case edit::down:
      return command(line, Command::down);
    default:
      break;
  }
  if (is_kill_ticket(line.ticket)) return command(line, Command::kill);
  return Go::next();
}

// A field whose answer is kept whichever way the user leaves it.
Row kept(Row row, std::function<void(Line&, const Answer&)> keep) {
  row.take = [keep](Line& l, const Answer& a) {
    keep(l, a);
    return Go::next();
  };
  row.up = [keep](Line& l, const Answer& a) {
    keep(l, a);
    return Go::previous();
  };
  return row;
}

void keep_type(Line& line, const Answer& a) {
  // A payment or a load typed in lower case is stored upper case: every other reader
  // knows them only so, and the balance must count them as this screen does.
  std::string type = a.text.substr(0, 1);
  if (type == "p" || type == "l") type[0] = static_cast<char>(type[0] - 32);
  line.item.item_type = type.empty() ? ' ' : type[0];
}

// A number field, offered as `text` writes its value; the answer is taken only when changed.
template <class Value>
Row number(Step id, int col, Value Line::*value, std::string (*text)(float)) {
  Row row{.id = id, .at = Place::line(col), .kind = FieldKind::number};
  row.offer = [value, text](Line& l, Travel) -> Offer { return text(static_cast<float>(l.*value)); };
  return kept(row, [value](Line& l, const Answer& a) {
    if (!a.as_offered()) l.*value = static_cast<float>(text_to_number(a.text));
  });
}

std::string money_10(float v) {
  return cents_text(sng(v), 10);
}
std::string money_8(float v) {
  return cents_text(sng(v), 8);
}
std::string number_6(float v) {
  return number_text(sng(v), 6);
}

Row ticket_row() {
  return {.id = Step::ticket,
          .prompt = ticket_prompt,
          .at = Place::line(1),
          .offer = [](Line& l, Travel) -> Offer { return fit(l.ticket, 8); },
          .take =
              [](Line& l, const Answer& a) {
                if (!edit::moved_on(a.code)) l.ticket = a.text;
                return after_ticket(l, a.code);
              },
          // Esc, "@" and Left out of the field go on to the type, the ticket as it was.
          .up = [](Line& l, const Answer& a) { return after_ticket(l, a.code); }};
}

Row type_row() {
  return kept({.id = Step::type,
               .prompt = type_prompt,
               .at = Place::line(10),
               .offer = [](Line& l, Travel) -> Offer { return std::string(1, l.item.item_type); }},
              keep_type);
}

// Only a real date is stored; a refused one is asked again under its message, and going
// back keeps a real date typed and drops anything else unannounced.
Row date_row(ItemEdit& e) {
  return {.id = Step::date,
          .prompt = date_prompt,
          .at = Place::line(19),
          .offer = [](Line& l, Travel) -> Offer {
            return std::exchange(l.refused_date, std::nullopt).value_or(l.item.item_date);
          },
          .take =
              [&e](Line& l, const Answer& a) {
                if (std::string date = a.text; check_entry_date(e.ctx, date).accepted()) {
                  l.item.item_date = fit(date, item::item_date.width);
                  e.ctx.at(e.row, 19, date);
                  return Go::next();
                }
                l.refused_date = fit(a.text, 8);
                e.prompter.keep_message();
                return Go::again();
              },
          .up =
              [](Line& l, const Answer& a) {
                const std::string d = normalised_date(a.text);
                if (is_calendar_date(d)) l.item.item_date = fit(d, item::item_date.width);
                return Go::previous();
              }};
}

Row truck_row() {
  return kept({.id = Step::truck,
               .prompt = truck_prompt,
               .at = Place::line(27),
               .offer = [](Line& l, Travel) -> Offer { return fit(l.truck, 2); }},
              [](Line& l, const Answer& a) { l.truck = a.text; });
}

// A payment is listed negative but offered, and kept, as the sum paid; its line ends at
// the amount, with no taxes, gallons, price or cost.
Row amount_row() {
  Row amount = number(Step::amount, 33, &Line::amount, money_10);
  amount.take = [keep = amount.take](Line& l, const Answer& a) {
    keep(l, a);
    if (!l.payment()) return Go::next();
    l.state_tax = l.diesel_tax = l.gallons = l.price = l.cost = 0;
    return Go::done();
  };
  return amount;
}

}  // namespace

Line line_of(const std::string& item) {
  Line l;
  l.item = decode_item(item);
  l.ticket = l.item.ticket;
  l.truck = l.item.truck;
  l.amount = l.item.amount.value();
  l.state_tax = static_cast<float>(l.item.state_tax.value());
  l.diesel_tax = static_cast<float>(l.item.diesel_tax.value());
  l.gallons = static_cast<float>(l.item.gallons.value());
  l.price = static_cast<float>(l.item.price_per_gal.value());
  l.cost = static_cast<float>(l.item.cost_per_gal.value());
  return l;
}

// The line on the slot being edited; past the last item a new one, on a cleared row.
Line ItemEdit::line_at_slot() {
  if (!is_new_line()) return line_of(read_item(slot));
  Line l;
  const Item last = decode_item(last_read);
  l.item = Item{.item_date = last.item_date, .item_type = last.item_type};
  l.truck = last.truck;
  clear_row(row);
  return l;
}

FieldSteps<Line, Step> ItemEdit::line_table() {
  return FieldSteps<Line, Step>(
      ctx, prompter, keys,
      {ticket_row(), type_row(), date_row(*this), truck_row(), amount_row(),
       number(Step::state_tax, 41, &Line::state_tax, money_8),
       number(Step::diesel_tax, 50, &Line::diesel_tax, money_8),
       number(Step::gallons, 58, &Line::gallons, number_6), number(Step::price, 64, &Line::price, number_6),
       number(Step::cost, 72, &Line::cost, number_6)});
}

}  // namespace fd::itemedit
