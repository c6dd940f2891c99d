#pragma once

#include "world/scene.hpp"

namespace mudfangs {

// Room 14, the surface: Draconis speaks, the final battle is announced, then fought.
Scene confrontation(Game& game);

}  // namespace mudfangs
