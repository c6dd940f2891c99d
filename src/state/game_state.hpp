#pragma once

#include <array>

namespace mudfangs {

class Console;

// A weapon or the armour.
enum class ItemState : int { not_owned = 0, owned = 1, equipped = 2 };

// Everything a game in progress knows: flags are bools, whole numbers ints. What only passes from
// one call to the next (a typed command, a battle reply, a draw) is an argument or a local.
// The notes say what the scenes keep true between fields as a room is entered; the rules of
// save/reachable.cpp check exactly these.
struct GameState {
  // 0 is the title menu; the hidden room never stores its number. Every lock on the way to it
  // (the cell's gate, the walls, the door) is open.
  int room = 0;
  int level = 0;                // the level of the experience, through the level table
  int hp = 0;                   // at most the level's maximum; the maximum until a battle is won
  int experience = 0;           // a sum of the rewards of the monsters met on the way
  int steps = 0;                // below encounter_at: the battle comes before the room
  bool note_taken = false;      // torn off as the cell is first drawn: before that, nothing is done
  bool cell_gate_open = false;  // exactly when the key is taken
  int key_found = 0;  // 0 not found, 1 found and lying there, 2 taken and turned in the gate
  bool cell_gate_dropped = false;  // the hero never goes back into the cell
  bool has_mallet = false;         // only from the opened chest
  bool has_fire_scroll = false;
  ItemState saber = ItemState::not_owned;  // owned exactly when the hidden room collapsed
  bool stone_wall_destroyed = false;       // by the mallet
  bool ice_wall_melted = false;            // by the fire scroll, past the stone wall
  ItemState lance = ItemState::not_owned;  // past the ice wall
  // The battle loot, from a won battle only: the sword while the dagger is owned, the armour
  // while the sword is. At most one weapon is equipped; the armour is worn beside any.
  ItemState dagger = ItemState::not_owned;
  ItemState sword = ItemState::not_owned;
  int bombs = 0;
  ItemState leather_armor = ItemState::not_owned;
  bool chest_opened = false;
  bool door_unlocked = false;
  int heal_potions = 0;      // loot stops at five; the decorative room's potion makes a sixth
  bool vents_found = false;  // behind the decorative room's potion, past the door
  bool hidden_room_collapsed = false;  // as the saber is taken, its passage found
  int encounter_at = 0;
  int passage_location = 0;
  // Rooms 2, 3, 6, 8, 10, 13, 15 and 17, in this order: only the one passage_location names,
  // in a room the hero reached.
  std::array<bool, 8> passage_found{};
  int attack_damage = 0;  // the hero's current blow; kept across turns, battles and games

  friend bool operator==(const GameState&, const GameState&) = default;
};

// The state a new game starts from, before its draws: only the kept blow is carried over.
GameState new_game_state(int attack_damage);

// The new-game values, then a fresh seed and fresh draws of encounter_at and passage_location.
void reset_for_new_game(GameState& state, Console& console);

// The steps from here to the next random battle.
int draw_encounter(Console& console);

}  // namespace mudfangs
