#pragma once

#include "game/scene.hpp"

namespace mudfangs {

// The lock on room 20's door: the right word opens it, any other kills the hero.
Scene wall_puzzle(Game& game);

// Which of the wall's puzzles a visit draws, the first being 1.
inline constexpr DrawRange puzzle_draw{1, 5};

}  // namespace mudfangs
