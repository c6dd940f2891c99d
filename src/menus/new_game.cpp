#include "menus/new_game.hpp"

#include "world/common_scenes.hpp"

namespace mudfangs {

// Told by the dungeon's own work; until then a new game goes straight back to the title.
Scene new_game(Game&) {
  return enter_room;
}

}  // namespace mudfangs
