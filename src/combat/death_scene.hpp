#pragma once

#include "game/scene.hpp"

namespace mudfangs {

// Asks the play-again question after its own lines; asks again from its first line.
Scene death_scene(Game& game);
// The play-again question alone, in red, as often as needed.
Scene play_again_question(Game& game);
// The closing line; ends the program.
Scene farewell(Game& game);

}  // namespace mudfangs
