#include "state/game_state.hpp"

#include "character/levels.hpp"
#include "console/console.hpp"

namespace mudfangs {

void reset_for_new_game(GameState& state, Console& console) {
  const Level& first = level_table.front();
  state = GameState{.level = first.level, .hp = first.max_hp, .attack_damage = state.attack_damage};
  console.seed_random();
  state.encounter_at = draw_encounter(console);
  state.passage_location = console.random_whole(1, 8);
}

int draw_encounter(Console& console) {
  return console.random_whole(5, 9);
}

}  // namespace mudfangs
