#pragma once

#include <array>

#include "world/scene.hpp"

namespace mudfangs {

// The scene of each room, by number; 0 and 7 (the hidden room never stores its number) are empty.
extern const std::array<Scene, 22> room_scenes;

}  // namespace mudfangs
