#pragma once

#include "game/scene.hpp"

namespace mudfangs {

// The first scene of the program: offers to continue a saved game, or says why the one found
// could not be read, then goes on to the title (or straight back into the saved game).
Scene start_of_play(Game& game);

}  // namespace mudfangs
