#pragma once

#include "game/scene.hpp"

namespace mudfangs {

// The lock on room 20's door: the right word opens it, any other kills the hero.
Scene wall_puzzle(Game& game);

}  // namespace mudfangs
