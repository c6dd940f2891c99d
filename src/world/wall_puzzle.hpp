#pragma once

#include "world/scene.hpp"

namespace mudfangs {

// The lock on room 20's door: the right word opens it, any other kills the hero.
Scene wall_puzzle(Game& game);

}  // namespace mudfangs
