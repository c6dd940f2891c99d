#pragma once

#include "world/scene.hpp"

namespace mudfangs {

Scene inventory_screen(Game& game);

}  // namespace mudfangs
