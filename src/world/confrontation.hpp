#pragma once

#include "game/scene.hpp"

namespace mudfangs {

// Room 14, the surface: Draconis speaks, the final battle is announced, then fought.
Scene confrontation(Game& game);

}  // namespace mudfangs
