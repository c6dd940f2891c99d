#pragma once

#include <array>

#include "world/scene.hpp"

namespace mudfangs {

// The lower tunnels.
Scene cell(Game& game);              // room 1
Scene outside_the_cell(Game& game);  // room 2
Scene long_hall(Game& game);         // room 3
Scene fork(Game& game);              // room 4
Scene dead_end(Game& game);          // room 5
Scene crawl_tunnel(Game& game);      // room 6

// East of the crawl tunnel, up to the ladder.
Scene bend(Game& game);         // room 8
Scene ice_hall(Game& game);     // room 9
Scene crossroads(Game& game);   // room 10
Scene lance_room(Game& game);   // room 11
Scene well(Game& game);         // room 12
Scene ladder_room(Game& game);  // room 13

// The castle wing, west of the long hall.
Scene big_room(Game& game);          // room 15
Scene dining_hall(Game& game);       // room 16
Scene square_room(Game& game);       // room 17
Scene hall_of_pictures(Game& game);  // room 18
Scene weapons_room(Game& game);      // room 19
Scene locked_door_room(Game& game);  // room 20
Scene decorative_room(Game& game);   // room 21

// The scene of each room, by number; 0 and 7 (the hidden room never stores its number) are empty.
extern const std::array<Scene, 22> room_scenes;

}  // namespace mudfangs
