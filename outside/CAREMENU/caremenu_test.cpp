/*
 * Types keys into the utilities menu: 2 must chain to the second entry, STREETIX, and 0 must lead
 * back to HUBMENU.
 */
#include "outside/CAREMENU/caremenu.h"

#include <gtest/gtest.h>

#include "testing/fixture.h"

namespace fd {
namespace {

using testing::Fixture;

TEST(Caremenu, OffersTheRebuildsAndTheWayBack) {
  Fixture data;
  auto run = data.run(caremenu_main, "2{Enter}");
  EXPECT_EQ(run.chained_to(), "STREETIX");
  EXPECT_TRUE(run.shows("NAMEIDX"));
  EXPECT_EQ(data.run(caremenu_main, "0{Enter}").chained_to(), "HUBMENU");
}

}  // namespace
}  // namespace fd
