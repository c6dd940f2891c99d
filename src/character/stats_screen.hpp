/*
 * Declares the scene showing level, experience and hit points.
 */
#pragma once

#include "game/scene.hpp"

namespace mudfangs {

Scene stats_screen(Game& game);

}  // namespace mudfangs
