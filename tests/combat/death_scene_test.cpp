/*
 * Plays the death scene with typed answers and checks that y leads to the title menu, n to the
 * farewell, and an answer such as the capital Y to the whole scene once more.
 */
#include "combat/death_scene.hpp"

#include "combat/scene_exit.hpp"
#include "menus/title_menu.hpp"

namespace mudfangs::test {
namespace {

TEST(DeathScene, RepeatsItsWholeTextOnAnUnexpectedAnswer) {
  Stage stage({"Y", "y"});
  // The blue set here must not carry over: the scene's own lines are red.
  stage.console.set_color(Colour::blue);
  stage.console.print_line("You now have-3 hit points left");
  EXPECT_EQ(run_until_leaving(stage, death_scene), title_menu);
  EXPECT_TRUE(stage.shows(1, {"You now have-3 hit points left", "", "", "You have died.", "", "",
                              "", "Would you like to play again? (y/n)Y", "", "", "You have died.",
                              "", "", "", "Would you like to play again? (y/n)y"}));
  EXPECT_EQ(stage.colour(4, 1), Colour::red);
  EXPECT_EQ(stage.colour(8, 1), Colour::red);
}

TEST(DeathScene, NoEndsWithTheFarewellInLightBlue) {
  Stage stage({"n", "left over"});
  const RunResult result = stage.run(death_scene);
  EXPECT_FALSE(result.input_ended) << "the program ends without waiting";
  EXPECT_EQ(stage.row(7), "Would you like to play again? (y/n)n");
  EXPECT_TRUE(stage.shows(8, {"", "", ""}));
  EXPECT_NE(stage.row(11).find(": "), std::string::npos) << "a speaker's label";
  EXPECT_EQ(stage.colour(11, 1), Colour::light_blue);
  // Had anything read the spare line, its echo would be on the screen.
  EXPECT_EQ(stage.row(12), "");
  EXPECT_EQ(stage.trace().back(), farewell);
}

}  // namespace
}  // namespace mudfangs::test
