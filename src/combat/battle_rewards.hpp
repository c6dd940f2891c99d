#pragma once

#include "game/scene.hpp"

namespace mudfangs {

// After a won random battle: level-ups, then perhaps loot.
Scene battle_rewards(Game& game);
// Restarts the count towards the next battle and goes back to the room.
Scene end_of_battle(Game& game);

}  // namespace mudfangs
