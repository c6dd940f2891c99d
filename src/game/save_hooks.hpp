#pragma once

#include "game/scene.hpp"

namespace mudfangs {

// The hooks of the scenes into the saved game; each does nothing in a game without one. The
// save itself is made at the next wait for the player, once the screen is out.
void save_progress(Game& game);     // as a room is entered, before it is drawn
void show_save_notice(Game& game);  // just before the room prompt
void end_saved_game(Game& game);    // when a game is won, lost or given up

}  // namespace mudfangs
