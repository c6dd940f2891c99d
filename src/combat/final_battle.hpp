#pragma once

#include "world/scene.hpp"

namespace mudfangs {

Scene final_battle(Game& game);

}  // namespace mudfangs
