/*
 * Plays the scenes for a refused move, a fruitless search or take and a room change on a scripted
 * Stage, then checks rows, colours and the order of scenes.
 */
#include "flow/way_back.hpp"

#include <gtest/gtest.h>

#include "menus/title_menu.hpp"
#include "support/stage.hpp"

namespace mudfangs {
namespace {

using test::Stage;

TEST(CommonScenes, CannotMoveIsLightRedWithItsOwnPause) {
  Stage stage;
  stage.console.set_color(Colour::bright_white);
  stage.console.print_line("? n");
  stage.run(cannot_move);
  EXPECT_TRUE(stage.shows(1, {"? n", "", "You cannot move in that direction", "", "Press Enter"}));
  EXPECT_EQ(stage.colour(3, 1), Colour::light_red);
  EXPECT_EQ(stage.colour(5, 1), Colour::white);
}

TEST(CommonScenes, SearchAndTakeDefaultsUseTheColourInForceThenPause) {
  struct Case {
    Scene scene;
    const char* line;
  };
  for (Case c :
       {Case{nothing_found, "Nothing was found."}, Case{nothing_to_take, "Nothing to take."}}) {
    Stage stage({""});
    stage.console.set_color(Colour::bright_white);
    // The single input line answers the pause, and enter_room is the scene to stop before, so the
    // message is still on the screen.
    stage.run(c.scene, enter_room);
    EXPECT_TRUE(stage.shows(1, {c.line, "Press Enter.", ""}));
    EXPECT_EQ(stage.colour(1, 1), Colour::bright_white);
    EXPECT_EQ(stage.colour(2, 1), Colour::white);
  }
}

TEST(CommonScenes, EnterRoomWithRoomZeroIsTheTitleMenu) {
  Stage stage;
  stage.state().room = 0;
  stage.run(enter_room);
  // Entry 0 is enter_room itself and entry 1 the scene it led to.
  ASSERT_GE(stage.trace().size(), 2U);
  EXPECT_EQ(stage.trace()[1], Scene(title_menu));
}

}  // namespace
}  // namespace mudfangs
