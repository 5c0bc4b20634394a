/*
 * Runs the main menu on scripted keys and checks the screen, the program chained to, the exit
 * status and the beeps. Each run ends when the menu chains, leaves, or uses up its keys.
 */
#include "outside/HUBMENU/hubmenu.h"

#include <gtest/gtest.h>

#include "testing/fixture.h"

namespace fd {
namespace {

using testing::Fixture;

TEST(Hubmenu, ListsTheProgramsByNumber) {
  Fixture data;
  data.control();
  auto run = data.run(hubmenu_main, "");
  // Running out of keys shows that the menu was still waiting for an answer.
  EXPECT_TRUE(run.keys_ran_out());
  for (const char* p : {"CLNTEDIT", "TICKENT", "PAYPOST", "ITEMEDIT", "MONBILL", "KEYORDER", "HISTVIEW",
                        "ROSTER", "OVERDUE", "PAYLOG", "HEATLOG", "NAMEIDX", "STREETIX", "DUELIST"})
    EXPECT_TRUE(run.shows(p)) << p << "\n" << run.screen();
  // Sixteen characters from column 7, counted from 0: the number, the padded name and the first
  // letter of its description.
  EXPECT_EQ(run.screen_row(15).substr(7, 16), " 11  HEATLOG   D");
}

TEST(Hubmenu, StartsTheChosenProgramByNumberOrName) {
  Fixture data;
  EXPECT_EQ(data.run(hubmenu_main, "11{Enter}").chained_to(), "HEATLOG");
  EXPECT_EQ(data.run(hubmenu_main, "heatlog{Enter}").chained_to(), "HEATLOG");
  EXPECT_EQ(data.run(hubmenu_main, "15{Enter}").chained_to(), "DUELIST");
}

TEST(Hubmenu, LeavesWithZero) {
  Fixture data;
  auto run = data.run(hubmenu_main, "0{Enter}");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.chained_to(), "");
  EXPECT_EQ(data.run(hubmenu_main, "{Esc}").status, 0);
}

TEST(Hubmenu, NoSuchNumberAsksAgain) {
  Fixture data;
  auto run = data.run(hubmenu_main, "77{Enter}");
  EXPECT_TRUE(run.keys_ran_out());
  EXPECT_TRUE(run.shows("THERE IS NO SUCH PROGRAM")) << run.screen();
}

TEST(Hubmenu, EnterOnTheEmptyFieldAsksAgainWithoutComplaint) {
  Fixture data;
  // Two empty answers come before the 11, so the menu must ask again quietly both times and still
  // take the number.
  auto run = data.run(hubmenu_main, "{Enter}{Enter}11{Enter}");
  EXPECT_EQ(run.chained_to(), "HEATLOG");
  EXPECT_EQ(run.beeps, 0);
  EXPECT_FALSE(run.shows("THERE IS NO SUCH PROGRAM")) << run.screen();
}

TEST(Hubmenu, ProgramNotInstalledGetsMessageAndMenuAgain) {
  Fixture data;
  // Only HEATLOG can be started here, so choice 1, CLNTEDIT, is on the menu but cannot be chained
  // to.
  data.available_programs = std::vector<std::string>{"HEATLOG"};
  auto run = data.run(hubmenu_main, "1{Enter}");
  EXPECT_TRUE(run.keys_ran_out());
  EXPECT_TRUE(run.shows("CLNTEDIT IS NOT INSTALLED YET")) << run.screen();
}

}  // namespace
}  // namespace fd
