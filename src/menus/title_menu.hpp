#pragma once

#include "game/scene.hpp"

namespace mudfangs {

// Resets the game, draws the title and its menu and follows the player's choice.
Scene title_menu(Game& game);
Scene contact_screen(Game& game);

}  // namespace mudfangs
