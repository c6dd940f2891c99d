#pragma once

#include "game/scene.hpp"

namespace mudfangs {

// The scenes every part of the game hands back to: the room the hero is in, the title, and the
// short answers between two room prompts. Declared below the rooms and the menus that define the
// first two, so that a battle or a screen can return to them without reaching up.

// Runs the scene of the room numbered in state.room; 0 is the title menu. Defined with the rooms.
Scene enter_room(Game& game);
// Resets the game, draws the title and its menu and follows the player's choice. Defined with the
// menus.
Scene title_menu(Game& game);

Scene cannot_move(Game& game);
Scene nothing_found(Game& game);
Scene nothing_to_take(Game& game);
Scene pause_then_room(Game& game);
Scene help_screen(Game& game);

}  // namespace mudfangs
