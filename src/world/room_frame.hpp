#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

#include "world/scene.hpp"

namespace mudfangs {

inline constexpr int hidden_room_number = 7;

// One room: what the shared frame needs to draw it and to answer its own commands.
struct Room {
  int number;
  Scene scene;  // the room's own scene, run again to redraw it
  void (*describe)(Game&);
  // The room's own tests (locked exits, its letters, its searches and takes), tried before the
  // passage, the exits and the common commands; nullopt when none holds.
  std::optional<Scene> (*commands)(Game&) = nullptr;
};

// Stores the number, clears, starts a due battle, describes the room in white, reads a command and
// follows it: the room's own tests, the secret passage, the exits, the search and take defaults,
// then l, a, h, i and q; anything else redraws the room.
Scene room_frame(Game& game, const Room& room);

// Prints the lines of an answer under the command, then the common pause.
Scene answer(Game& game, std::initializer_list<std::string_view> lines);

void print_lines(Game& game, std::initializer_list<std::string_view> lines);

}  // namespace mudfangs
