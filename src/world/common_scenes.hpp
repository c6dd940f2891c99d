#pragma once

#include "game/scene.hpp"

namespace mudfangs {

// Runs the scene of the room numbered in state.room; 0 is the title menu.
Scene enter_room(Game& game);
Scene cannot_move(Game& game);
Scene nothing_found(Game& game);
Scene nothing_to_take(Game& game);
Scene pause_then_room(Game& game);
Scene help_screen(Game& game);

}  // namespace mudfangs
