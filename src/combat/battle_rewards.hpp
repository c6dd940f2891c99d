#pragma once

#include "game/scene.hpp"

namespace mudfangs {

// The loot draw after a win: each of the loot table's rows, or one past them for nothing.
inline constexpr DrawRange loot_draw{0, 5};

// After a won random battle: level-ups, then perhaps loot.
Scene battle_rewards(Game& game);
// Restarts the count towards the next battle and goes back to the room.
Scene end_of_battle(Game& game);

}  // namespace mudfangs
