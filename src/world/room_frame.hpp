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
  // The answer to x when the room's own tests leave it; empty for "Nothing was found."
  std::string_view search = {};
};

// Stores the number, clears, starts a due battle, describes the room in white, reads a command and
// follows it: the room's own tests, the secret passage, the exits, the search and take defaults,
// then l, a, h, i and q; anything else redraws the room.
Scene room_frame(Game& game, const Room& room);

// A wall that one thing the hero carries breaks: the way stays shut until the room's letter is
// used with it, once.
struct Barrier {
  std::string_view direction;
  std::string_view blocked;  // the answer to the direction while the wall stands
  std::string_view letter;
  bool GameState::*tool;
  bool GameState::*broken;
  std::string_view no_tool;
  std::string_view breaks;
  std::string_view already;
};

std::optional<Scene> barrier_commands(Game& game, const Barrier& barrier);

// Prints the lines of an answer under the command, then the common pause.
Scene answer(Game& game, std::initializer_list<std::string_view> lines);

void print_lines(Game& game, std::initializer_list<std::string_view> lines);

}  // namespace mudfangs
