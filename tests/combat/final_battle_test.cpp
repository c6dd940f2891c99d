/*
 * Fights the last battle and plays its two endings from scripted lines and draws. A test sets up
 * the state through the reference new_hero returns, then run_until_leaving plays until the battle
 * hands over to another scene or the typed lines run out. In the second case the screen still
 * shows the prompt where the input stopped, which is how single messages are looked at.
 */
#include "combat/final_battle.hpp"

#include <string>
#include <vector>

#include "character/hero.hpp"
#include "combat/death_scene.hpp"
#include "combat/scene_exit.hpp"
#include "menus/title_menu.hpp"

namespace mudfangs::test {
namespace {

const std::string question =
    "Do you want to (a)ttack, use a (b)omb, use a (h)eal potion, or (q)uit the game.";

TEST(FinalBattle, WipesTheTauntAndHasNoEmptyLineAfterTheReply) {
  // A roll of 19 plus 13 for the saber is 32; Draconis's 39 less 5 for the leather armour is 34,
  // which leaves 66 of the 100 hit points.
  Stage stage({"a"}, {draw(19, 5, 19), draw(39, 15, 39)});
  new_hero(stage.state()).hp = 100;
  stage.state().saber = ItemState::equipped;
  stage.state().leather_armor = ItemState::equipped;
  EXPECT_EQ(run_until_leaving(stage, final_battle), Scene{});
  EXPECT_TRUE(
      stage.shows(1, {question, "? a", "You hit Draconis for 32 hit points!", "",
                      "Draconis swings his mighty blade for 34 hit points.",
                      "You have 66 hit points remaining.", "", "Press Any Key To Continue"}));
  // Rows count from 1, so 0 means that the text is no longer on the screen.
  EXPECT_EQ(stage.find_row("Draconis: It is time you met your match, Snaggy!"), 0);
  EXPECT_EQ(stage.colour(1, 1), Colour::blue);
  EXPECT_EQ(stage.colour(3, 1), Colour::red);
  EXPECT_EQ(stage.colour(5, 1), Colour::red);
  EXPECT_EQ(stage.colour(6, 1), Colour::blue);
  EXPECT_EQ(stage.state().attack_damage, 32);
}

TEST(FinalBattle, DraconisBlowBelowOneHitPointIsTheDefeat) {
  // The x rolls nothing: the kept blow of 4 grows by 1 for the dagger, and the single draw is
  // Draconis's. His 15 takes the hero to exactly 0, which already counts as defeat, and no pause
  // comes first.
  Stage stage({"x"}, {draw(15, 15, 39)});
  new_hero(stage.state()).hp = 15;
  stage.state().dagger = ItemState::equipped;
  stage.state().attack_damage = 4;
  EXPECT_EQ(run_until_leaving(stage, final_battle), defeat_ending);
  EXPECT_TRUE(stage.shows(1, {question, "? x", "You hit Draconis for 5 hit points!", "",
                              "Draconis swings his mighty blade for 15 hit points.",
                              "You have 0 hit points remaining.", ""}));
}

TEST(FinalBattle, BombsAloneCannotWinButTheNextBlowDoes) {
  // Ten bombs take all 500 hit points; Draconis strikes after each, and any blow then wins.
  std::vector<std::string> lines;
  // Each round reads three lines: the b, the pause after the bomb and the pause at the end of the
  // turn.
  for (int i = 0; i < 10; ++i) lines.insert(lines.end(), {"b", "", ""});
  lines.emplace_back("x");
  Stage stage(lines, std::vector<double>(10, draw(20, 15, 39)));
  new_hero(stage.state()).hp = 1000;
  stage.state().bombs = 10;
  EXPECT_EQ(run_until_leaving(stage, final_battle), victory_ending);
  EXPECT_EQ(stage.state().bombs, 0);
  EXPECT_EQ(stage.state().hp, 800);
  EXPECT_TRUE(stage.keyboard.exhausted());
  // The winning x takes no roll and Draconis does not strike after it, so ten draws are enough for
  // eleven turns.
  EXPECT_EQ(stage.random.left(), 0U);
}

TEST(FinalBattle, ShowsTheBombLinesAndTheRefusals) {
  // Hit points run from 10 to 55 (60 before the cap), then 35, then 15. The last b finds no bomb
  // left, and the lines end at that refusal's pause.
  Stage stage({"h", "", "b", "", "", "b"}, {draw(20, 15, 39), draw(20, 15, 39)});
  new_hero(stage.state()).hp = 10;
  stage.state().level = 2;
  stage.state().heal_potions = 1;
  stage.state().bombs = 1;
  EXPECT_EQ(run_until_leaving(stage, final_battle), Scene{});
  // The potion (capped at level 2's 55) and the bomb each take the hero's turn: two blows of 20.
  EXPECT_EQ(stage.state().hp, 15);
  EXPECT_EQ(stage.state().heal_potions, 0);
  EXPECT_TRUE(stage.shows(1, {question, "? b", "You don't have any bombs.", "Press Enter."}));

  // The lines end at the bomb's own pause, which comes before Draconis strikes, so no draw is
  // needed.
  Stage thrown({"b"}, {});
  new_hero(thrown.state()).bombs = 1;
  run_until_leaving(thrown, final_battle);
  EXPECT_TRUE(thrown.shows(
      1, {question, "? b", "You throw the bomb at Draconis.", "It explodes for 50 damage",
          "Draconis: Mwa ha ha! Is that all you have?", "Press Enter."}));

  Stage no_potion({"h"}, {});
  new_hero(no_potion.state());
  run_until_leaving(no_potion, final_battle);
  EXPECT_TRUE(
      no_potion.shows(1, {question, "? h", "You don't have any heal potions", "Press Enter."}));

  Stage quits({"q"}, {});
  EXPECT_EQ(run_until_leaving(quits, final_battle), title_menu);
}

TEST(VictoryEnding, EndsTheProgramWithTheEndLines) {
  Stage stage;
  const RunResult result = stage.run(victory_ending);
  // The stage was given no lines, so a single read would set input_ended.
  EXPECT_FALSE(result.input_ended) << "no pause";
  EXPECT_EQ(stage.row(1), "Draconis falls to his knees before you.");
  EXPECT_EQ(stage.colour(1, 1), Colour::grey);
  EXPECT_EQ(stage.colour(2, 1), Colour::magenta);
  EXPECT_EQ(stage.row(3).substr(0, 11), "          I") << "aligned under the speaker's words";
  EXPECT_EQ(stage.colour(4, 1), Colour::grey);
  EXPECT_TRUE(stage.shows(7, {"", "", "", "                   ----------THE END----------",
                              "                               (or is it?)"}));
  EXPECT_EQ(stage.colour(10, 20), Colour::light_blue);
}

TEST(DefeatEnding, RepeatsOnlyTheQuestionInRed) {
  // The capital Y is refused, but unlike in the death scene only the question comes back, on the
  // very next row.
  Stage stage({"Y", "n"});
  stage.run(defeat_ending);
  EXPECT_EQ(stage.row(1).rfind("You let out a blood curdling scream", 0), 0U);
  EXPECT_EQ(stage.colour(1, 1), Colour::grey);
  EXPECT_TRUE(stage.shows(4, {"", "", "", "", "Would you like to play again? (y/n)Y",
                              "Would you like to play again? (y/n)n", "", "", ""}));
  EXPECT_EQ(stage.colour(8, 1), Colour::red);
  EXPECT_EQ(stage.colour(9, 1), Colour::red);
  EXPECT_EQ(stage.trace().back(), farewell);

  Stage again({"y"});
  EXPECT_EQ(run_until_leaving(again, play_again_question), title_menu);
}

}  // namespace
}  // namespace mudfangs::test
