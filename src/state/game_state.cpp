/*
 * Starts a game on the level table's first row, so at 30 hit points.
 */
#include "state/game_state.hpp"

#include "state/levels.hpp"

namespace mudfangs {

GameState new_game_state(int attack_damage) {
  const Level& first = level_table.front();
  return GameState{.level = first.level, .hp = first.max_hp, .attack_damage = attack_damage};
}

}  // namespace mudfangs
