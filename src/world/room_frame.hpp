#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "game/scene.hpp"
#include "state/room_facts.hpp"

namespace mudfangs {

// Where one way out leads; 0 is no way out.
struct Exit {
  int to = 0;
  bool counts_step = true;
};

constexpr Exit way(int to) {
  return {to, true};
}
// A way out that does not count towards the next battle.
constexpr Exit stepless_way(int to) {
  return {to, false};
}
inline constexpr Exit no_way{};

// n, e, s, w
using Exits = std::array<Exit, 4>;

// A room's own tests of the typed command (locked exits, its letters, its searches and takes);
// nullopt when none holds.
using RoomCommands = std::optional<Scene> (*)(Game& game, std::string_view command);

// One room, all in one row: what the shared frame draws and how it answers.
struct Room {
  int number;
  // How the question that offers to continue a saved game names it: "Sir Snaggletooth is in ...".
  std::string_view name = {};
  // The description: constant lines split by line breaks, unless describe is set because the
  // text depends on the state.
  std::string_view text = {};
  void (*describe)(Game&) = nullptr;
  // The gate, the stone wall, the ice wall and the door are locks tried by their rooms' commands
  // first; the east way of room 2 only ever gives its message.
  Exits exits = {};
  RoomCommands commands = nullptr;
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

std::optional<Scene> barrier_commands(Game& game, const Barrier& barrier, std::string_view command);

// A thing lying in a room until taken: x tells of it and t takes it while it still holds its
// starting value.
template <typename Item>
struct Pickup {
  Item GameState::*item;
  Item taken;  // its value once taken
  std::string_view seen;
  std::string_view take;
};

// Prints the lines of an answer under the command, then the common pause.
Scene answer(Game& game, std::initializer_list<std::string_view> lines);

template <typename Item>
std::optional<Scene> pickup_commands(Game& game, const Pickup<Item>& pickup,
                                     std::string_view command) {
  GameState& state = game.state;
  if (state.*pickup.item != Item{}) return std::nullopt;
  if (command == "x") return answer(game, {pickup.seen});
  if (command == "t") {
    state.*pickup.item = pickup.taken;
    return answer(game, {pickup.take});
  }
  return std::nullopt;
}

}  // namespace mudfangs
