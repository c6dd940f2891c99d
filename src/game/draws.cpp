/*
 * Random draws through the console's generator, and the reset that prepares the state for a new
 * game.
 */
#include "game/draws.hpp"

namespace mudfangs {

int draw(Console& console, DrawRange range) {
  return console.random_whole(range.low, range.high);
}

void reset_for_new_game(GameState& state, Console& console) {
  state = new_game_state(state.attack_damage);
  console.seed_random();
  // Both draws follow the assignment above, which would otherwise overwrite them.
  state.encounter_at = draw_encounter(console);
  state.passage_location = draw(console, passage_draw);
}

int draw_encounter(Console& console) {
  return draw(console, encounter_draw);
}

}  // namespace mudfangs
