#pragma once

#include <array>
#include <span>
#include <string_view>

#include "game/scene.hpp"
#include "state/room_facts.hpp"
#include "world/room_frame.hpp"

namespace mudfangs {

// The rows of each region, in the region's own file.
extern const std::array<Room, 6> lower_tunnels;  // rooms 1 to 6
extern const std::array<Room, 6> east_tunnels;   // rooms 8 to 13
extern const std::array<Room, 7> castle_wing;    // rooms 15 to 21

// Every region's rows; the hidden room and the surface are scenes of their own.
inline std::array<std::span<const Room>, 3> regions() {
  return {lower_tunnels, east_tunnels, castle_wing};
}

// The row of the room with this number.
const Room& room_row(int number);

// A room's scene: the shared frame over the room's row.
template <int Number>
Scene room_scene(Game& game) {
  static const Room& row = room_row(Number);
  return room_frame(game, row);
}

// The scene of each room, by number, built from the rows; 0 (the title menu) and the hidden room
// are empty, and the surface has its own scene.
extern const std::array<Scene, room_count> room_scenes;

// The name of the room with this number, from its row; empty for a number without one.
std::string_view room_name(int number);

// The rooms by name, for the scenes and tests that lead to one.
inline constexpr Scene cell = room_scene<cell_number>;
inline constexpr Scene outside_the_cell = room_scene<2>;
inline constexpr Scene long_hall = room_scene<3>;
inline constexpr Scene fork = room_scene<4>;
inline constexpr Scene dead_end = room_scene<5>;
inline constexpr Scene crawl_tunnel = room_scene<6>;
inline constexpr Scene bend = room_scene<8>;
inline constexpr Scene ice_hall = room_scene<9>;
inline constexpr Scene crossroads = room_scene<10>;
inline constexpr Scene lance_room = room_scene<11>;
inline constexpr Scene well = room_scene<12>;
inline constexpr Scene ladder_room = room_scene<13>;
inline constexpr Scene big_room = room_scene<15>;
inline constexpr Scene dining_hall = room_scene<16>;
inline constexpr Scene square_room = room_scene<17>;
inline constexpr Scene hall_of_pictures = room_scene<18>;
inline constexpr Scene weapons_room = room_scene<19>;
inline constexpr Scene locked_door_room = room_scene<20>;
inline constexpr Scene decorative_room = room_scene<21>;

}  // namespace mudfangs
