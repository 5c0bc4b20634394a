/*
 * Shows the main menu by handing run_menu a fixed table of programs and descriptions, built once
 * on the first call.
 */
#include "outside/HUBMENU/hubmenu.h"

#include "outside/menu.h"

namespace fd {

void hubmenu_main(Context& ctx) {
  // A program's place in the list, counted from 1, is the number the user types: HEATLOG is 11 and
  // DUELIST 15. Inserting a line renumbers those after it.
  static const Menu menu{
      "HUBMENU",
      "MAIN MENU",
      {
          {"CLNTEDIT", "Customers: add, change, list"},
          {"TICKENT", "Delivery tickets and receivables"},
          {"PAYPOST", "Route report and cash receipts"},
          {"ITEMEDIT", "Change a customer's open items"},
          {"MONBILL", "Monthly statements"},
          {"KEYORDER", "Sort customers for reports"},
          {"HISTVIEW", "Customer sales summary"},
          {"ROSTER", "Customer lists and labels"},
          {"OVERDUE", "Aged receivables"},
          {"PAYLOG", "Receipts report"},
          {"HEATLOG", "Degree days"},
          {"NAMEIDX", "Rebuild the name link"},
          {"STREETIX", "Rebuild the address link"},
          {"CAREMENU", "Utilities menu"},
          {"DUELIST", "Delivery forecast and due list"},
      },
      "",
      "Leave fueldesk",
  };
  run_menu(ctx, menu);
}

}  // namespace fd
