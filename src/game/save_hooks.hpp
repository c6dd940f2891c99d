#pragma once

#include "game/scene.hpp"

namespace mudfangs {

// The hooks of the scenes into the saved game; each does nothing in a game without one.
void save_progress(Game& game);     // as a room is about to be drawn
void show_save_notice(Game& game);  // just before the room prompt
void end_saved_game(Game& game);    // when a game is won, lost or given up

}  // namespace mudfangs
