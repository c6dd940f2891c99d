#include "state/game_state.hpp"

#include "console/console.hpp"

namespace mudfangs {

void reset_for_new_game(GameState& state, Console& console) {
  state.room = 0;
  state.level = 1;
  state.hp = 30;

  state.experience = 0;
  state.steps = 0;
  state.note_taken = false;
  state.cell_gate_open = false;
  state.key_found = 0;
  state.cell_gate_dropped = false;
  state.has_mallet = false;
  state.has_fire_scroll = false;
  state.saber = ItemState::not_owned;
  state.stone_wall_destroyed = false;
  state.ice_wall_melted = false;
  state.lance = ItemState::not_owned;
  state.dagger = ItemState::not_owned;
  state.sword = ItemState::not_owned;
  state.bombs = 0;
  state.leather_armor = ItemState::not_owned;
  state.chest_opened = false;
  state.door_unlocked = false;
  state.heal_potions = 0;
  state.vents_found = false;
  state.hidden_room_collapsed = false;
  state.passage_found.fill(false);

  console.seed_random();
  state.encounter_at = console.random_whole(5, 9);
  state.passage_location = console.random_whole(1, 8);
}

}  // namespace mudfangs
