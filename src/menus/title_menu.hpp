#pragma once

#include "flow/way_back.hpp"
#include "game/scene.hpp"

namespace mudfangs {

// The title menu itself is declared with the ways back, since every part of the game returns
// to it.
Scene contact_screen(Game& game);

}  // namespace mudfangs
