#pragma once

// The numbers of the rooms that code outside the rows must know, with no scene code, so that the
// saved game's reader can use them too.

namespace mudfangs {

// Room numbers run from 1 below it; 0 stands for the title menu, where no room is.
inline constexpr int room_count = 22;
// The hidden room never stores its number: the hero stays in the room he came from.
inline constexpr int hidden_room_number = 7;
// The surface, where Draconis waits: a scene of its own with no frame, so it never saves.
inline constexpr int surface_number = 14;

}  // namespace mudfangs
