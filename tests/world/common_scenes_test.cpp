#include "world/common_scenes.hpp"

#include <gtest/gtest.h>

#include "menus/title_menu.hpp"
#include "support/bench.hpp"

namespace mudfangs {
namespace {

using testing::Bench;

TEST(CommonScenes, CannotMoveIsLightRedWithItsOwnPause) {
  Bench bench;
  bench.console.set_color(Colour::bright_white);
  bench.console.print_line("? n");
  bench.run(cannot_move);
  EXPECT_TRUE(bench.shows(1, {"? n", "", "You cannot move in that direction", "", "Press Enter"}));
  EXPECT_EQ(bench.colour(3, 1), 12);
  EXPECT_EQ(bench.colour(5, 1), 7);
}

TEST(CommonScenes, SearchAndTakeDefaultsUseTheColourInForceThenPause) {
  struct Case {
    Scene scene;
    const char* line;
  };
  for (Case c :
       {Case{nothing_found, "Nothing was found."}, Case{nothing_to_take, "Nothing to take."}}) {
    Bench bench({""});
    bench.console.set_color(Colour::bright_white);
    bench.run(c.scene, enter_room);
    EXPECT_TRUE(bench.shows(1, {c.line, "Press Enter.", ""}));
    EXPECT_EQ(bench.colour(1, 1), 15);
    EXPECT_EQ(bench.colour(2, 1), 7);
  }
}

TEST(CommonScenes, EnterRoomWithRoomZeroIsTheTitleMenu) {
  Bench bench;
  bench.state().room = 0;
  bench.run(enter_room);
  ASSERT_GE(bench.trace().size(), 2U);
  EXPECT_EQ(bench.trace()[1], Scene(title_menu));
}

}  // namespace
}  // namespace mudfangs
