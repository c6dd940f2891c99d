#pragma once

#include "game/scene.hpp"

namespace mudfangs {

// Entered only from the surface, after Draconis has spoken.
Scene final_battle(Game& game);
// Ends the program.
Scene victory_ending(Game& game);
// Ends in the play-again question.
Scene defeat_ending(Game& game);

}  // namespace mudfangs
