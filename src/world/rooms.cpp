#include "world/rooms.hpp"

#include "world/confrontation.hpp"

namespace mudfangs {

const std::array<Scene, 22> room_scenes{
    Scene{},           // 0 (the title menu)
    cell,              // 1
    outside_the_cell,  // 2
    long_hall,         // 3
    fork,              // 4
    dead_end,          // 5
    crawl_tunnel,      // 6
    Scene{},           // 7 (the hidden room keeps no number)
    bend,              // 8
    ice_hall,          // 9
    crossroads,        // 10
    lance_room,        // 11
    well,              // 12
    ladder_room,       // 13
    confrontation,     // 14
    big_room,          // 15
    dining_hall,       // 16
    square_room,       // 17
    hall_of_pictures,  // 18
    weapons_room,      // 19
    locked_door_room,  // 20
    decorative_room,   // 21
};

}  // namespace mudfangs
