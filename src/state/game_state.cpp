#include "state/game_state.hpp"

#include "character/levels.hpp"
#include "console/console.hpp"

namespace mudfangs {

GameState new_game_state(int attack_damage) {
  const Level& first = level_table.front();
  return GameState{.level = first.level, .hp = first.max_hp, .attack_damage = attack_damage};
}

void reset_for_new_game(GameState& state, Console& console) {
  state = new_game_state(state.attack_damage);
  console.seed_random();
  state.encounter_at = draw_encounter(console);
  state.passage_location = console.random_whole(1, 8);
}

int draw_encounter(Console& console) {
  return console.random_whole(5, 9);
}

}  // namespace mudfangs
