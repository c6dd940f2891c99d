#pragma once

#include <array>

#include "state/game_state.hpp"

namespace mudfangs {

// One row of the level table, shared by the stats screen, the rewards and every heal; the texts
// that name a level are built from these numbers.
struct Level {
  int level;
  int experience;  // reached at this much experience
  int max_hp;
};

inline constexpr int highest_level = 6;

inline constexpr std::array<Level, highest_level> level_table{{
    {1, 0, 30},
    {2, 40, 55},
    {3, 100, 90},
    {4, 225, 140},
    {5, 475, 200},
    {6, 600, 300},
}};

// The row of a level; a level outside 1 to 6 reads as the nearest one, so no caller can index
// past the table.
constexpr const Level& level_row(int level) {
  if (level < 1) return level_table.front();
  if (level > highest_level) return level_table.back();
  return level_table[static_cast<std::size_t>(level - 1)];
}

// The level a hero with this much experience is on: a win raises the level at once, as far as the
// experience goes, and nothing else changes either.
constexpr int level_for(int experience) {
  int level = level_table.front().level;
  for (const Level& row : level_table) {
    if (experience >= row.experience) level = row.level;
  }
  return level;
}

// Lowers hp to the current level's maximum when it is above it.
constexpr void cap_hit_points(GameState& state) {
  const int max_hp = level_row(state.level).max_hp;
  if (state.hp > max_hp) state.hp = max_hp;
}

inline constexpr int heal_potion_hp = 50;

// One potion less, its hit points gained up to the level's maximum; the caller checks there is one.
constexpr void drink_heal_potion(GameState& state) {
  state.hp += heal_potion_hp;
  --state.heal_potions;
  cap_hit_points(state);
}

}  // namespace mudfangs
