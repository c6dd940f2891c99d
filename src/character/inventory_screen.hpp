/*
 * Declares the scene that lists possessions and equips one.
 */
#pragma once

#include "game/scene.hpp"

namespace mudfangs {

Scene inventory_screen(Game& game);

}  // namespace mudfangs
