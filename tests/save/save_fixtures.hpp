#pragma once

#include <fstream>
#include <string>

#include "save/save_text.hpp"
#include "support/files.hpp"

namespace mudfangs::test {

// A state as a room of a new game would leave it: the cell just entered, or any other room with
// the note and the key taken on the way out.
inline GameState in_room(int room, int level = 1, int hp = 30, int experience = 0) {
  GameState state{.room = room,
                  .level = level,
                  .hp = hp,
                  .experience = experience,
                  .encounter_at = 5,
                  .passage_location = 1};
  if (room != 1) {
    state.note_taken = true;
    state.key_found = KeyState::in_the_gate;
    state.cell_gate_open = true;
  }
  return state;
}

// A game well under way in the castle wing, every field away from its new-game value.
inline GameState known_state() {
  GameState state;
  state.room = 17;
  state.level = 3;
  state.hp = 77;
  state.experience = 150;
  state.steps = 2;
  state.note_taken = true;
  state.cell_gate_open = true;
  state.key_found = KeyState::in_the_gate;
  state.cell_gate_dropped = true;
  state.has_mallet = true;
  state.has_fire_scroll = true;
  state.saber = ItemState::owned;
  state.stone_wall_destroyed = true;
  state.ice_wall_melted = true;
  state.lance = ItemState::equipped;
  state.dagger = ItemState::owned;
  state.sword = ItemState::owned;
  state.bombs = 2;
  state.leather_armor = ItemState::equipped;
  state.chest_opened = true;
  state.door_unlocked = true;
  state.heal_potions = 4;
  state.vents_found = true;
  state.hidden_room_collapsed = true;
  state.encounter_at = 7;
  state.passage_location = 5;
  state.passage_found = {false, false, false, false, true, false, false, false};  // room 10
  state.attack_damage = 12;
  return state;
}

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline const std::string golden_path = std::string(MUDFANGS_TEST_DATA) + "/save/data/known.save";

}  // namespace mudfangs::test
