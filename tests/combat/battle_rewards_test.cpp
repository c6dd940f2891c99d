/*
 * Runs the scenes that follow a battle on a staged console with scripted keys and random draws.
 * battle_rewards raises levels from the experience and draws a loot roll, and may run again before
 * it ends in end_of_battle, which restarts the count towards the next battle. Each pass takes the
 * next scripted draw, so their order matters.
 */
#include "combat/battle_rewards.hpp"

#include <functional>
#include <string>
#include <vector>

#include "character/hero.hpp"
#include "combat/scene_exit.hpp"
#include "flow/way_back.hpp"

namespace mudfangs::test {
namespace {

// The scripted random value that makes a draw from 0 to 5 come out as the given roll. In the cases
// below 0 is a dagger, 1 a sword, 2 armour, 3 a potion, 4 a bomb and 5 another pass.
double loot(int roll) {
  return draw(roll, 0, 5);
}

// The trace holds the scenes run, so this counts the entries into battle_rewards, the first one
// included.
int passes(const Stage& stage) {
  int count = 0;
  for (Scene scene : stage.trace()) count += scene == battle_rewards ? 1 : 0;
  return count;
}

TEST(BattleRewards, RaisesSeveralLevelsInOnePassAndLeavesHitPoints) {
  // Three empty answers serve the three level pauses. The 5 asks for another pass and the 3 meets
  // a full stock of five potions, so no loot message joins the level messages.
  Stage stage({"", "", ""}, {loot(5), loot(3)});
  new_hero(stage.state()).experience = 230;
  stage.state().hp = 12;
  stage.state().heal_potions = 5;
  stage.run(battle_rewards, end_of_battle);
  EXPECT_TRUE(stage.shows(1, {"You've reached level 2! max HP = 55", "", "Press Enter.", "",
                              "You've reached level 3! max HP = 90", "", "Press Enter.", "",
                              "You've reached level 4! max HP = 140", "", "Press Enter.", "", ""}));
  EXPECT_EQ(stage.colour(1, 1), Colour::light_green);
  EXPECT_EQ(stage.colour(3, 1), Colour::light_green) << "the level pause keeps the colour";
  EXPECT_EQ(stage.state().level, 4);
  EXPECT_EQ(stage.state().hp, 12);
  EXPECT_EQ(passes(stage), 2) << "a 5 runs the scene again, which finds no new level";
  EXPECT_TRUE(stage.keyboard.exhausted());
}

TEST(BattleRewards, LevelSixIsTheLast) {
  Stage stage({""}, {loot(3)});
  new_hero(stage.state()).level = 5;
  stage.state().experience = 600;
  stage.state().heal_potions = 5;
  stage.run(battle_rewards, end_of_battle);
  EXPECT_TRUE(stage.shows(1, {"You've reached level 6! max HP = 300", "",
                              "This is the highest level you can reach!", "Press Enter.", ""}));
  EXPECT_EQ(stage.state().level, 6);

  // No keys are scripted, so input_ended staying false shows that no pause was reached.
  Stage master({}, {loot(3)});
  new_hero(master.state()).level = 6;
  master.state().experience = 5000;
  master.state().heal_potions = 5;
  EXPECT_FALSE(master.run(battle_rewards, end_of_battle).input_ended);
  EXPECT_EQ(master.screen().last_used_row(), 0);
}

TEST(BattleRewards, GivesLootOnlyWhenItsConditionHolds) {
  struct Case {
    const char* name;
    std::function<void(GameState&)> carry;
    std::vector<double> draws;
    std::string message;  // empty: nothing given and no pause
    std::function<bool(const GameState&)> received;
    int passes = 1;
  };
  // Sword and armour need the item before them to be owned and not equipped, so the equipped
  // dagger and sword have cases of their own. Potions stop at 5 and bombs at 3. In the last case
  // the 4 with full bombs and then the 5 each start a new pass, and the 0 gives the dagger on the
  // third.
  const std::vector<Case> cases{
      {"a dagger when none is owned",
       [](GameState&) {},
       {loot(0)},
       "You receive a dagger from the enemy.",
       [](const GameState& s) { return s.dagger == ItemState::owned; }},
      {"no second dagger",
       [](GameState& s) { s.dagger = ItemState::owned; },
       {loot(0)},
       "",
       [](const GameState& s) { return s.dagger == ItemState::owned; }},
      {"a sword once the dagger is owned",
       [](GameState& s) { s.dagger = ItemState::owned; },
       {loot(1)},
       "You receive a sword from the enemy.",
       [](const GameState& s) { return s.sword == ItemState::owned; }},
      {"no sword while the dagger is equipped",
       [](GameState& s) { s.dagger = ItemState::equipped; },
       {loot(1)},
       "",
       [](const GameState& s) { return s.sword == ItemState::not_owned; }},
      {"armour once the sword is owned",
       [](GameState& s) { s.sword = ItemState::owned; },
       {loot(2)},
       "You receive leather armor from the enemy.",
       [](const GameState& s) { return s.leather_armor == ItemState::owned; }},
      {"no armour while the sword is equipped",
       [](GameState& s) { s.sword = ItemState::equipped; },
       {loot(2)},
       "",
       [](const GameState& s) { return s.leather_armor == ItemState::not_owned; }},
      {"a potion up to five",
       [](GameState& s) { s.heal_potions = 4; },
       {loot(3)},
       "You receive a heal potion from the enemy.",
       [](const GameState& s) { return s.heal_potions == 5; }},
      {"no sixth potion",
       [](GameState& s) { s.heal_potions = 5; },
       {loot(3)},
       "",
       [](const GameState& s) { return s.heal_potions == 5; }},
      {"a bomb up to three",
       [](GameState& s) { s.bombs = 2; },
       {loot(4)},
       "You receive a bomb from the enemy.",
       [](const GameState& s) { return s.bombs == 3; }},
      {"a fourth bomb means a new pass",
       [](GameState& s) { s.bombs = 3; },
       {loot(4), loot(5), loot(0)},
       "You receive a dagger from the enemy.",
       [](const GameState& s) { return s.bombs == 3 && s.dagger == ItemState::owned; },
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage stage({""}, c.draws);
    c.carry(new_hero(stage.state()));
    stage.run(battle_rewards, end_of_battle);
    EXPECT_TRUE(c.received(stage.state()));
    EXPECT_EQ(passes(stage), c.passes);
    // With no draw left over, a refused item was refused on its own roll and not for want of one.
    EXPECT_EQ(stage.random.left(), 0U);
    if (c.message.empty()) {
      EXPECT_EQ(stage.screen().last_used_row(), 0) << stage.dump();
      // The empty answer scripted for every case is still waiting when nothing is given.
      EXPECT_FALSE(stage.keyboard.exhausted()) << "no pause";
    } else {
      EXPECT_TRUE(stage.shows(1, {c.message, "Press Enter"}));
      EXPECT_EQ(stage.colour(1, 1), Colour::magenta);
      EXPECT_EQ(stage.colour(2, 1), Colour::white);
      EXPECT_TRUE(stage.keyboard.exhausted());
    }
  }
}

TEST(EndOfBattle, RestartsTheStepCountAndGoesBackToTheRoom) {
  Stage stage({}, {draw(9, 5, 9)});
  // The state when a battle falls due: room_frame starts one once steps reach encounter_at, so
  // leaving both as they are would start the next at once.
  stage.state().steps = 7;
  stage.state().encounter_at = 7;
  EXPECT_EQ(run_until_leaving(stage, end_of_battle), enter_room);
  EXPECT_EQ(stage.state().steps, 0);
  EXPECT_EQ(stage.state().encounter_at, 9);

  // A random value of 0.0 gives the low end of the range 5 to 9.
  Stage lowest({}, {0.0});
  run_until_leaving(lowest, end_of_battle);
  EXPECT_EQ(lowest.state().encounter_at, 5);
}

}  // namespace
}  // namespace mudfangs::test
