// Rooms 8 to 13: the bend, the ice hall, the crossroads, the lance room, the well and the ladder
// up to the surface.
#include "character/levels.hpp"
#include "world/confrontation.hpp"
#include "world/room_frame.hpp"
#include "world/rooms.hpp"

namespace mudfangs {
namespace {

void describe_bend(Game& game) {
  game.console.print_line("The tunnel curves up northward and goes back west.");
}

void describe_ice_hall(Game& game) {
  const GameState& state = game.state;
  if (state.ice_wall_melted) {
    print_lines(game, {"You're in a cold hall with melting ice around the walls.",
                       "The path leads on to the north and back to the south."});
  } else if (state.has_fire_scroll) {
    game.console.print_line("You come up to a giant wall of ice.  (C)ast your spell to melt it.");
  } else {
    game.console.print_line(
        "You come up to a giant wall of ice.  If only you had a fire spell to melt this.");
  }
}

constexpr Barrier ice_wall{"n",
                           "The Ice Wall still blocks your path.",
                           "c",
                           &GameState::has_fire_scroll,
                           &GameState::ice_wall_melted,
                           "You don't have the fire scroll.",
                           "You cast your fire scroll spell and melt the wall.",
                           "You already melted the wall."};

std::optional<Scene> ice_hall_commands(Game& game) {
  return barrier_commands(game, ice_wall);
}

void describe_crossroads(Game& game) {
  game.console.print_line("There are paths in all four directions.");
}

void describe_lance_room(Game& game) {
  game.console.print_line(game.state.lance == ItemState::not_owned
                              ? "There is a lance lying on the floor."
                              : "There is nothing in here. Exit to the east.");
}

std::optional<Scene> lance_room_commands(Game& game) {
  GameState& state = game.state;
  if (state.lance != ItemState::not_owned) return std::nullopt;
  if (state.command == "x") return answer(game, {"There's a lance on the floor."});
  if (state.command == "t") {
    state.lance = ItemState::owned;
    return answer(game, {"You take the lance."});
  }
  return std::nullopt;
}

void describe_well(Game& game) {
  print_lines(game, {"There is water running from a small slit in the roof down into a well.",
                     "The water looks cool and refreshing, clear to the very bottom.",
                     "Perhaps you should take a (d)rink to replenish yourself."});
}

std::optional<Scene> well_commands(Game& game) {
  GameState& state = game.state;
  if (state.command != "d") return std::nullopt;
  state.hp = level_row(state.level).max_hp;  // never runs dry, costs nothing
  return answer(game, {"You take a drink of water and all your wounds are healed."});
}

void describe_ladder_room(Game& game) {
  print_lines(game, {"You see a la(d)der leading up to the surface.", "Type d to climb up it."});
}

std::optional<Scene> ladder_room_commands(Game& game) {
  if (game.state.command == "d") return confrontation;
  return std::nullopt;
}
}  // namespace

// Each room: its number, its scene, its description and its own commands.
Scene bend(Game& game) {
  return room_frame(game, {8, bend, describe_bend});
}
Scene ice_hall(Game& game) {
  return room_frame(game, {9, ice_hall, describe_ice_hall, ice_hall_commands});
}
Scene crossroads(Game& game) {
  return room_frame(game, {10, crossroads, describe_crossroads});
}
Scene lance_room(Game& game) {
  return room_frame(game, {11, lance_room, describe_lance_room, lance_room_commands});
}
Scene well(Game& game) {
  return room_frame(game, {12, well, describe_well, well_commands,
                           "There is a well of cool, refreshing water here."});
}
Scene ladder_room(Game& game) {
  return room_frame(game, {13, ladder_room, describe_ladder_room, ladder_room_commands});
}

}  // namespace mudfangs
