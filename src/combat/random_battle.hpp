#pragma once

#include "game/scene.hpp"

namespace mudfangs {

// Entered from a room's entry check, just after the room cleared the screen.
Scene random_battle(Game& game);

}  // namespace mudfangs
