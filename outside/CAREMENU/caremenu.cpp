/*
 * Shows the utilities menu by handing run_menu a fixed table of programs and their descriptions,
 * with the main menu as the way back.
 */
#include "outside/CAREMENU/caremenu.h"

#include "outside/menu.h"

namespace fd {

void caremenu_main(Context& ctx) {
  static const Menu menu{
      "CAREMENU",
      "UTILITIES MENU",
      {
          {"NAMEIDX", "Rebuild the customer name link"},
          {"STREETIX", "Rebuild the customer address link"},
          {"YEAREND", "Year-end close: settled history out of the item file"},
      },
      "HUBMENU",
      "Back to the main menu",
  };
  run_menu(ctx, menu);
}

}  // namespace fd
