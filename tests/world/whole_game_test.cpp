// Whole games through the real scenes, from the title, with a scripted player and random source.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/death_scene.hpp"
#include "combat/final_battle.hpp"
#include "combat/random_battle.hpp"
#include "flow/way_back.hpp"
#include "menus/title_menu.hpp"
#include "support/stage.hpp"
#include "world/confrontation.hpp"
#include "world/room_stage.hpp"
#include "world/rooms.hpp"
#include "world/wall_puzzle.hpp"

namespace mudfangs {
namespace {

using test::draw;
using test::RoomStage;
using test::Stage;

// What the player types and what the random source gives, written down in the order they are
// used. A draw of 0 gives the lowest value: a pudgie, the weakest blow, a monster's miss, an
// encounter_at of 5, a blow of 15 from Draconis.
struct Script {
  std::vector<std::string> lines;
  std::vector<double> draws;

  Script& type(const std::vector<std::string>& typed) {
    lines.insert(lines.end(), typed.begin(), typed.end());
    return *this;
  }
  // A pudgie met with the saber in hand: two blows of 18, a miss between them. Then a level,
  // if one is reached, the loot and a new encounter_at of 5.
  Script& pudgie(int loot_roll, bool level_up) {
    draws.insert(draws.end(), {0.0, 0.0, 0.0, 0.0, draw(loot_roll, 0, 5), 0.0});
    type({"", "a", "", "a", ""});
    if (level_up) type({""});
    return type({""});
  }
};

TEST(WholeGame, FromTheTitleToTheVictory) {
  Script game;
  game.draws = {0.0, draw(4, 1, 8)};             // encounter_at 5; the passage under the long hall
  game.type({"1", "", ""})                       // the menu and the two story pages
      .type({"x", "", "t", "", "w"})             // 1: the key, the gate, out: step 1
      .type({"n"})                               // 2 to 3: 2
      .type({"x", "", "z", "t", ""})             // the trap door, the saber, the collapse
      .type({"i", "9", ""})                      // the saber in hand
      .type({"w", "w", "w"})                     // 15, 16, 17: 5
      .pudgie(0, false)                          // 22 exp; a dagger
      .type({"n", "n", "x", "", "t", ""})        // 18, 19: the chest and the mallet
      .type({"s", "s", "e"})                     // 18, 17, 16: 5
      .pudgie(3, true)                           // 44 exp, level 2; a heal potion
      .type({"s", "x"});                         // 20, no step; the puzzle
  game.draws.push_back(draw(2, 1, 5));           // cats have 9...
  game.type({"Lives", ""})                       // the door swings open
      .type({"e", "t", "", "w", "n", "e", "e"})  // 21: a potion; back through 20, 16, 15 to 3
      .pudgie(3, false)                          // 66 exp; a potion
      .type({"n", "m", "", "w", "t", "", "e"})   // 4: the wall; 5: the scroll; back to 4
      .type({"e", "e"})                          // 6, 8: 5
      .pudgie(3, false)                          // 88 exp; a potion
      .type({"n", "c", "", "n", "w", "t", "", "e", "n"})  // the ice, 10, the lance, 10, 12
      .pudgie(3, true)                                    // 110 exp, level 3; the fifth potion
      .type({"d", ""})                                    // the well: 90 hit points
      .type({"s", "e", "d"})                              // 10, 13, up the ladder
      .type({""});                                        // Draconis has had his say

  // Draconis: each blow of the hero the strongest (19 + 13), each of his the weakest (15); a
  // potion whenever his next blow would kill.
  const std::string turns = "aaaaahaaahaahaahaaah";  // then the sixteenth blow
  for (char turn : turns) {
    if (turn == 'a') game.draws.push_back(draw(19, 5, 19));
    game.draws.push_back(0.0);
    game.type({std::string(1, turn), ""});
  }
  game.draws.push_back(draw(19, 5, 19));
  game.type({"a"});

  Stage stage(game.lines, game.draws);
  const RunResult result = stage.run(title_menu);
  EXPECT_FALSE(result.input_ended) << stage.dump();  // the program ended by itself
  EXPECT_TRUE(stage.keyboard.exhausted());
  EXPECT_EQ(stage.random.left(), 0U);
  EXPECT_EQ(stage.trace().back(), Scene(victory_ending));
  EXPECT_EQ(stage.row(10), "                   ----------THE END----------");

  const GameState& state = stage.state();
  EXPECT_EQ(state.room, 14);
  EXPECT_EQ(state.level, 3);
  EXPECT_EQ(state.experience, 110);
  EXPECT_EQ(state.heal_potions, 0);
  EXPECT_EQ(state.saber, ItemState::equipped);
  EXPECT_EQ(state.lance, ItemState::owned);
  EXPECT_EQ(state.dagger, ItemState::owned);
  EXPECT_EQ(state.hp, 40);
  EXPECT_TRUE(state.hidden_room_collapsed && state.has_mallet && state.stone_wall_destroyed &&
              state.has_fire_scroll && state.ice_wall_melted && state.door_unlocked &&
              state.vents_found);
  EXPECT_FALSE(state.cell_gate_dropped);  // never tried to go back
  for (Scene room :
       {cell, outside_the_cell, long_hall, fork, dead_end, crawl_tunnel, bend, ice_hall, crossroads,
        lance_room, well, ladder_room, big_room, dining_hall, square_room, hall_of_pictures,
        weapons_room, locked_door_room, decorative_room}) {
    EXPECT_TRUE(stage.visited(room));
  }
  EXPECT_TRUE(stage.visited(wall_puzzle));
  EXPECT_TRUE(stage.visited(confrontation));
  EXPECT_EQ(std::count(stage.trace().begin(), stage.trace().end(), Scene(random_battle)), 5);
}

const std::vector<std::string> died{"", "", "You have died.", "", "", ""};
const std::string play_again = "Would you like to play again? (y/n)";

TEST(WholeGame, TheVentsKillAndNoEndsTheProgram) {
  RoomStage stage;
  stage.state().room = 20;
  stage.state().door_unlocked = true;
  stage.type({"e", "t", "", "v", "n"});
  EXPECT_FALSE(stage.run(enter_room).input_ended);  // the farewell ended the program
  EXPECT_TRUE(stage.visited(death_scene));
  EXPECT_EQ(stage.trace().back(), Scene(farewell));
  const int vents = stage.find_row("You're trapped, left to rot here as Draconis had planned.");
  ASSERT_GT(vents, 0) << stage.dump();
  EXPECT_TRUE(stage.shows(vents + 1, died));
  EXPECT_EQ(stage.row(vents + 7), play_again + "n");
}

TEST(WholeGame, AWrongWordAtThePuzzleKillsAndYesStartsAgain) {
  Stage stage({"1", "", "", "x", "", "t", "", "w", "n", "w", "w", "s", "x", "seeMs", "y"},
              {draw(9, 5, 9), draw(1, 1, 8), draw(1, 1, 5)});
  stage.run(title_menu);
  EXPECT_TRUE(stage.visited(wall_puzzle));
  EXPECT_TRUE(stage.visited(death_scene));
  EXPECT_EQ(stage.trace().back(), Scene(title_menu));
  EXPECT_FALSE(stage.state().door_unlocked);  // a new game
  EXPECT_EQ(stage.random.seeds, 2);
}

TEST(WholeGame, ALostBattleEndsInTheDeathScene) {
  RoomStage stage;
  stage.state().hp = 4;
  stage.state().steps = 4;
  stage.state().encounter_at = 5;
  // A pudgie; the hero's weakest blow; its strongest, 6.
  stage.draws({0.0, 0.0, draw(6, 0, 6)});
  stage.play(long_hall, {"n", "", "a"});
  EXPECT_TRUE(stage.visited(random_battle));
  EXPECT_EQ(stage.trace().back(), Scene(death_scene));
  EXPECT_EQ(stage.state().hp, -2);
  const int left = stage.find_row("You now have-2 hit points left");
  ASSERT_GT(left, 0) << stage.dump();
  EXPECT_TRUE(stage.shows(left + 1, died));
  EXPECT_EQ(stage.row(left + 7), play_again);
}

TEST(WholeGame, TheDefeatEndingAsksToPlayAgain) {
  RoomStage stage;
  stage.state().room = 13;
  // Two blows of 15 from Draconis against the 30 hit points of level 1.
  stage.play(enter_room, {"d", "", "a", "", "a", "n"});
  EXPECT_TRUE(stage.visited(confrontation));
  EXPECT_TRUE(stage.visited(final_battle));
  EXPECT_TRUE(stage.visited(defeat_ending));
  EXPECT_EQ(stage.trace().back(), Scene(farewell));
  EXPECT_EQ(stage.state().hp, 0);
}

}  // namespace
}  // namespace mudfangs
