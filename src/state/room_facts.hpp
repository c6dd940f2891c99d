#pragma once

// The numbers of the rooms that code outside the rows must know, and where the secret passage
// may be, with no scene code, so that the saved game's reader can use them too.

#include <array>
#include <string_view>

namespace mudfangs {

// Room numbers run from 1 below it; 0 stands for the title menu, where no room is.
inline constexpr int room_count = 22;
// The cell, where every new game starts.
inline constexpr int cell_number = 1;
// The hidden room never stores its number: the hero stays in the room he came from.
inline constexpr int hidden_room_number = 7;
// The surface, where Draconis waits: a scene of its own with no frame, so it never saves.
inline constexpr int surface_number = 14;

// One room that may hold the secret passage to the hidden room.
struct Passage {
  int room;
  int location;  // the passage_location that puts the passage in this room
  std::string_view find_line;
  std::string_view how_line;
};

// In the order of GameState::passage_found.
inline constexpr std::array<Passage, 8> passages{{
    {2, 6, "You find a secret passage in the wall.", "Type z to travel through it."},
    {3, 4, "You stumble across a trap door and it swings open.", "Type z to jump down in it."},
    {6, 1, "You bump your head and a door swings open.", "Type z to climb up in it."},
    {8, 7, "You find a secret passage in the wall.", "Type z to travel through it."},
    {10, 5, "You look up to see a dangling ladder with a trap door above it.",
     "Type z to grab the ladder and climb up."},
    {13, 8, "You find a hidden doorway behind the ladder.", "Type z to walk through it."},
    {15, 2, "You find a secret passage in the north wall.", "Type z to travel through it."},
    {17, 3, "You find a secret passage in the wall.", "Type z to travel through it."},
}};

}  // namespace mudfangs
