#pragma once

#include "console/console.hpp"
#include "state/game_state.hpp"

namespace mudfangs {

// A whole number of the range, both ends included, from the console's random source.
int draw(Console& console, DrawRange range);

// The new-game values, then a fresh seed and fresh draws of encounter_at and passage_location.
void reset_for_new_game(GameState& state, Console& console);

// The steps from here to the next random battle.
int draw_encounter(Console& console);

}  // namespace mudfangs
