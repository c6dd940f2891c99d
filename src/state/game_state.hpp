#pragma once

#include <array>

namespace mudfangs {

class Console;

// A weapon or the armour.
enum class ItemState : int { not_owned = 0, owned = 1, equipped = 2 };

// Everything a game in progress knows: flags are bools, whole numbers ints. What only passes from
// one call to the next (a typed command, a battle reply, a draw) is an argument or a local.
struct GameState {
  int room = 0;  // 0 is the title menu; the hidden room never stores its number
  int level = 0;
  int hp = 0;
  int experience = 0;
  int steps = 0;
  bool note_taken = false;
  bool cell_gate_open = false;
  int key_found = 0;  // 0 not found, 1 found and lying there, 2 taken and turned in the gate
  bool cell_gate_dropped = false;
  bool has_mallet = false;
  bool has_fire_scroll = false;
  ItemState saber = ItemState::not_owned;
  bool stone_wall_destroyed = false;
  bool ice_wall_melted = false;
  ItemState lance = ItemState::not_owned;
  ItemState dagger = ItemState::not_owned;
  ItemState sword = ItemState::not_owned;
  int bombs = 0;
  ItemState leather_armor = ItemState::not_owned;
  bool chest_opened = false;
  bool door_unlocked = false;
  int heal_potions = 0;
  bool vents_found = false;
  bool hidden_room_collapsed = false;
  int encounter_at = 0;
  int passage_location = 0;
  std::array<bool, 8> passage_found{};  // rooms 2, 3, 6, 8, 10, 13, 15 and 17, in this order
  int attack_damage = 0;  // the hero's current blow; kept across turns, battles and games

  friend bool operator==(const GameState&, const GameState&) = default;
};

// The new-game values, then a fresh seed and fresh draws of encounter_at and passage_location.
void reset_for_new_game(GameState& state, Console& console);

// The steps from here to the next random battle.
int draw_encounter(Console& console);

}  // namespace mudfangs
