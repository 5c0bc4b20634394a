#pragma once
// The pop-ups an entry field's hot keys open: Ctrl+O the delivery order, Ctrl+P the desk
// tools. A program is handed them in its Context (the entry programs take the desk's own
// at start-up, poptools/poptools.h; a test may put others in their place); one not
// given does nothing and the field simply opens again.
#include <functional>
#include <string>

namespace fd {

struct Context;

// A customer as the host's form holds it, unsaved changes and all.
struct CustomerOnForm {
  int record = 0;
  std::string master, annex;
};

struct PopUps {
  // Handed the customer on the host's form, when the form shows one of the file.
  std::function<void(Context&, const CustomerOnForm*)> order;
  std::function<void(Context&)> tools;

  void open_order(Context& ctx, const CustomerOnForm* on_form = nullptr) const {
    if (order) order(ctx, on_form);
  }
  void open_tools(Context& ctx) const {
    if (tools) tools(ctx);
  }
  // Each pop-up not given yet takes the one of `own`.
  void fill_from(const PopUps& own) {
    if (!order) order = own.order;
    if (!tools) tools = own.tools;
  }
};

}  // namespace fd
