#pragma once

#include <array>
#include <cstddef>

#include "state/room_facts.hpp"

namespace mudfangs {

// The range a draw of the random source takes, both ends included.
struct DrawRange {
  int low;
  int high;
};

// The steps from one battle (or a new game) to the next.
inline constexpr DrawRange encounter_draw{5, 9};
// Which of the passages holds this game's: the one whose location is drawn.
inline constexpr DrawRange passage_draw{1, static_cast<int>(passages.size())};
static_assert([] {
  std::array<bool, passages.size()> drawn{};
  for (const Passage& passage : passages) {
    if (passage.location < passage_draw.low || passage.location > passage_draw.high) return false;
    drawn[static_cast<std::size_t>(passage.location - passage_draw.low)] = true;
  }
  for (bool each : drawn) {
    if (!each) return false;
  }
  return true;
}());  // every draw puts the passage in exactly one room

// What battle loot carries at most; the decorative room's potion is one more, once.
inline constexpr int most_bombs = 3;
inline constexpr int most_loot_potions = 5;
inline constexpr int most_heal_potions = most_loot_potions + 1;

// A weapon or the armour.
enum class ItemState : int { not_owned = 0, owned = 1, equipped = 2 };

// The cell's key; a saved game holds the number.
enum class KeyState : int { not_found = 0, lying_there = 1, in_the_gate = 2 };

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
  KeyState key_found = KeyState::not_found;  // in_the_gate: taken and turned in the gate
  bool cell_gate_dropped = false;            // the hero never goes back into the cell
  bool has_mallet = false;                   // only from the opened chest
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
  int heal_potions = 0;      // loot stops at most_loot_potions; the decorative room's adds one
  bool vents_found = false;  // behind the decorative room's potion, past the door
  bool hidden_room_collapsed = false;  // as the saber is taken, its passage found
  int encounter_at = 0;
  int passage_location = 0;
  // One per row of `passages`, in its order: only the one passage_location names, in a room the
  // hero reached.
  std::array<bool, passages.size()> passage_found{};
  int attack_damage = 0;  // the hero's current blow; kept across turns, battles and games

  friend bool operator==(const GameState&, const GameState&) = default;
};

// The state a new game starts from, before its draws: only the kept blow is carried over.
GameState new_game_state(int attack_damage);

}  // namespace mudfangs
