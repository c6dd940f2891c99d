#pragma once

#include "world/scene.hpp"

namespace mudfangs {

Scene stats_screen(Game& game);
// Lowers hp to the current level's maximum when it is above it.
void cap_hit_points(GameState& state);

}  // namespace mudfangs
