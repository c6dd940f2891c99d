#pragma once

#include "game/scene.hpp"

namespace mudfangs {

// The opening story in two pages, then the cell.
Scene new_game(Game& game);

}  // namespace mudfangs
