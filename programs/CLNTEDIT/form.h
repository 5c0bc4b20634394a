#pragma once
// The customer form's 25 items as one table: each row gives an item's place, width,
// kind, hint, how its value is shown on the form and how an answer is stored, so a
// coordinate is written once for both the display and the edit (form.cpp).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/context.h"
#include "common/field_steps.h"

namespace fd::clntedit {

// The items by the number the item prompt takes (1-25); `choose` is the item prompt,
// `reserve` and `bill_to` the second parts of items 13 and 17.
enum class Item {
  choose,
  client,
  address_1,
  address_2,
  city,
  state,
  zip,
  phone_1,
  phone_2,
  k_factor,
  contract_expiry,
  customer_type,
  comments,
  tank_size,
  furnace_type,
  delivery_days,
  fuel_type,
  tax_state,
  last_delivery,
  gl_account,
  last_paid,
  budget,
  discount_terms,
  discount_days,
  comments_2,
  comments_3,
  reserve,
  bill_to,
};

inline constexpr int last_item = 25;

// The customer on the form: its master and annex records as the form holds them (the
// customer buffers, which the lists and pop-ups read through), and where the keying is.
struct Form {
  std::string& master;
  std::string& annex;
  int next_free = 2;         // a bill-to names a customer below it
  bool adding = false;       // an addition goes from item to item up to the save
  bool name_edited = false;  // item 1 was stored: the name is filed again on saving
  // Up on item 7 keys the field to its left, the name; item 8 follows it.
  bool name_before_phone_2 = false;
  std::optional<std::string> date_typed{};  // a refused date, offered again as typed
};

// One item of the form: its field step, and how its stored value is shown at `shown`
// (the field's own place, but for two items).
struct FormRow {
  FieldStep<Form, Item> step;
  Place shown;
  std::function<void(Context&, const Form&, Place)> show;
};

class CustomerForm {
 public:
  CustomerForm(Context& ctx, Prompter& prompter, const HotKeys& keys);

  // Values the form cannot hold are kept as 0 (or blanks); then every item is shown.
  void show(Form& form) const;
  // Keys the form from `first` (the item prompt, or item 1 of an addition): done when
  // it is to be saved, left on Esc.
  Outcome edit(Form& form, Item first) const { return steps_.run(form, 0, first); }

 private:
  Context& ctx_;
  std::vector<FormRow> rows_;
  FieldSteps<Form, Item> steps_;
};

}  // namespace fd::clntedit
