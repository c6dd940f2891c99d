#pragma once

#include "world/scene.hpp"

namespace mudfangs {

Scene death_scene(Game& game);

}  // namespace mudfangs
