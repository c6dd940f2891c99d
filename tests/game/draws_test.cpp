/*
 * Checks that starting a new game overwrites a used GameState and that its two random draws reach
 * both ends of their ranges, with the random numbers scripted through Stage.
 */
#include "game/draws.hpp"

#include <gtest/gtest.h>

#include "support/stage.hpp"

namespace mudfangs {
namespace {

using test::draw;
using test::Stage;

// Fills the state with values unlike those of a fresh game, so that a field the reset forgets
// makes the comparison fail. A field added to GameState needs a line here too, or its reset goes
// untested.
GameState played_state() {
  GameState state;
  state.room = 12;
  state.level = 5;
  state.hp = 3;
  state.experience = 480;
  state.steps = 4;
  state.note_taken = state.cell_gate_open = state.cell_gate_dropped = true;
  state.key_found = KeyState::in_the_gate;
  state.has_mallet = state.has_fire_scroll = true;
  state.saber = state.lance = state.dagger = state.sword = state.leather_armor =
      ItemState::equipped;
  state.stone_wall_destroyed = state.ice_wall_melted = true;
  state.bombs = 3;
  state.chest_opened = state.door_unlocked = state.vents_found = true;
  state.heal_potions = 6;
  state.hidden_room_collapsed = true;
  state.passage_found.fill(true);
  state.attack_damage = 27;
  return state;
}

TEST(ResetForNewGame, GivesEveryGameItsStartingValuesButKeepsTheBlow) {
  Stage stage({}, {draw(7, 5, 9), draw(3, 1, 8)});
  GameState& state = stage.state();
  state = played_state();
  reset_for_new_game(state, stage.console);

  GameState expected;  // all zero, as at program start, but for the reset's own values
  expected.level = 1;
  expected.hp = 30;
  expected.encounter_at = 7;
  expected.passage_location = 3;
  expected.attack_damage = 27;  // kept on purpose
  EXPECT_EQ(state, expected);
  EXPECT_EQ(stage.random.seeds, 1);  // seeded before the two draws
}

TEST(ResetForNewGame, DrawsCoverTheirWholeRanges) {
  // Two resets use two draws each: the lowest pair must give 5 and 1, the pair just under 1 must
  // give 9 and 8.
  Stage stage({}, {0.0, 0.0, 0.999999, 0.999999});
  reset_for_new_game(stage.state(), stage.console);
  EXPECT_EQ(stage.state().encounter_at, 5);
  EXPECT_EQ(stage.state().passage_location, 1);
  reset_for_new_game(stage.state(), stage.console);
  EXPECT_EQ(stage.state().encounter_at, 9);
  EXPECT_EQ(stage.state().passage_location, 8);
}

}  // namespace
}  // namespace mudfangs
