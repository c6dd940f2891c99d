/*
 * Checks which fields a new game resets, which ones get fixed or drawn values and which ones stay
 * as they were. A helper fills a state with values unlike the defaults, the reset runs over it
 * with random values scripted through the bench, and the fields are then compared one by one. Two
 * further tests cover the ends of the drawn ranges and the values a state holds before any reset.
 */
#include "state/game_state.hpp"

#include <gtest/gtest.h>

#include "support/bench.hpp"

namespace mudfangs {
namespace {

using testing::Bench;
using testing::draw;

// Each value set here differs from what a cleared field would hold, so a field the reset misses
// shows up in the comparison. encounter_at and passage_location keep their defaults here, and the
// scripted draws decide them later. A field added to GameState needs a value here and a check in
// the test below.
GameState played_state() {
  GameState state;
  state.room = 12;
  state.level = 5;
  state.hp = 3;
  state.experience = 480;
  state.steps = 4;
  state.note_taken = state.cell_gate_open = state.cell_gate_dropped = true;
  state.key_found = 2;
  state.has_mallet = state.has_fire_scroll = true;
  state.saber = state.lance = state.dagger = state.sword = state.leather_armor =
      ItemState::equipped;
  state.stone_wall_destroyed = state.ice_wall_melted = true;
  state.bombs = 3;
  state.chest_opened = state.door_unlocked = state.vents_found = true;
  state.heal_potions = 6;
  state.hidden_room_collapsed = true;
  state.passage_found.fill(true);
  state.menu_choice = 1.5F;
  state.command = "x";
  state.puzzle_variant = 4;
  state.loot_roll = 5;
  state.reply = "a";
  state.attack_damage = 27;
  return state;
}

TEST(ResetForNewGame, GivesEveryGameItsStartingValues) {
  // The scripted values are 2.5 / 5 = 0.5 for 7 out of 5 to 9, and 2.5 / 8 = 0.3125 for 3 out of 1
  // to 8. The order matters: encounter_at is drawn first.
  Bench bench({}, {draw(7, 5, 9), draw(3, 1, 8)});
  GameState& state = bench.state();
  state = played_state();
  reset_for_new_game(state, bench.console);

  GameState expected;  // all zero, as at program start, but for the reset's own values
  expected.level = 1;
  expected.hp = 30;
  expected.encounter_at = 7;
  expected.passage_location = 3;
  // Left alone: each scene that reads them writes them first, and the blow is kept on purpose.
  expected.menu_choice = 1.5F;
  expected.command = "x";
  expected.puzzle_variant = 4;
  expected.loot_roll = 5;
  expected.reply = "a";
  expected.attack_damage = 27;

  EXPECT_EQ(state.room, expected.room);
  EXPECT_EQ(state.level, expected.level);
  EXPECT_EQ(state.hp, expected.hp);
  EXPECT_EQ(state.experience, 0);
  EXPECT_EQ(state.steps, 0);
  EXPECT_FALSE(state.note_taken || state.cell_gate_open || state.cell_gate_dropped ||
               state.has_mallet || state.has_fire_scroll || state.stone_wall_destroyed ||
               state.ice_wall_melted || state.chest_opened || state.door_unlocked ||
               state.vents_found || state.hidden_room_collapsed);
  EXPECT_EQ(state.key_found, 0);
  for (ItemState item :
       {state.saber, state.lance, state.dagger, state.sword, state.leather_armor}) {
    EXPECT_EQ(item, ItemState::not_owned);
  }
  EXPECT_EQ(state.bombs, 0);
  EXPECT_EQ(state.heal_potions, 0);
  EXPECT_EQ(state.passage_found, expected.passage_found);
  EXPECT_EQ(state.encounter_at, expected.encounter_at);
  EXPECT_EQ(state.passage_location, expected.passage_location);
  EXPECT_EQ(state.menu_choice, expected.menu_choice);
  EXPECT_EQ(state.command, expected.command);
  EXPECT_EQ(state.puzzle_variant, expected.puzzle_variant);
  EXPECT_EQ(state.loot_roll, expected.loot_roll);
  EXPECT_EQ(state.reply, expected.reply);
  EXPECT_EQ(state.attack_damage, expected.attack_damage);
  EXPECT_EQ(bench.random.seeds, 1);  // seeded before the two draws
}

TEST(ResetForNewGame, DrawsCoverTheirWholeRanges) {
  // Each reset takes two values. The first pair gives both low ends and the second both high ends:
  // 0.999999 * 5 is just under 5, which cuts to 4, and 5 + 4 = 9.
  Bench bench({}, {0.0, 0.0, 0.999999, 0.999999});
  reset_for_new_game(bench.state(), bench.console);
  EXPECT_EQ(bench.state().encounter_at, 5);
  EXPECT_EQ(bench.state().passage_location, 1);
  reset_for_new_game(bench.state(), bench.console);
  EXPECT_EQ(bench.state().encounter_at, 9);
  EXPECT_EQ(bench.state().passage_location, 8);
}

TEST(GameState, ProgramStartValuesAreZeroAndEmpty) {
  const GameState state;
  EXPECT_EQ(state.attack_damage, 0);
  EXPECT_EQ(state.level, 0);
  EXPECT_TRUE(state.command.empty());
  EXPECT_TRUE(state.reply.empty());
}

}  // namespace
}  // namespace mudfangs
