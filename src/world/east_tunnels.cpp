// Rooms 8 to 13: the bend, the ice hall, the crossroads, the lance room, the well and the ladder
// up to the surface.
#include <array>
#include <string_view>

#include "state/levels.hpp"
#include "world/confrontation.hpp"
#include "world/room_frame.hpp"
#include "world/rooms.hpp"

namespace mudfangs {
namespace {

void describe_ice_hall(Game& game) {
  const GameState& state = game.state;
  Console& console = game.console;
  // Melted is tested before the scroll, since a hero who has melted the wall may still hold the
  // scroll, and the other order would show him the wall again.
  if (state.ice_wall_melted) {
    console.print_lines({"You're in a cold hall with melting ice around the walls.",
                         "The path leads on to the north and back to the south."});
  } else if (state.has_fire_scroll) {
    console.print_line("You come up to a giant wall of ice.  (C)ast your spell to melt it.");
  } else {
    console.print_line(
        "You come up to a giant wall of ice.  If only you had a fire spell to melt this.");
  }
}

// The order matters: the blocked way and its line, the letter that clears the wall, the flag
// needed and the flag set, then the lines for no scroll, for success and for a second try. Member
// pointers let barrier_commands serve the fork's stone wall as well.
constexpr Barrier ice_wall{"n",
                           "The Ice Wall still blocks your path.",
                           "c",
                           &GameState::has_fire_scroll,
                           &GameState::ice_wall_melted,
                           "You don't have the fire scroll.",
                           "You cast your fire scroll spell and melt the wall.",
                           "You already melted the wall."};

std::optional<Scene> ice_hall_commands(Game& game, std::string_view command) {
  return barrier_commands(game, ice_wall, command);
}

void describe_lance_room(Game& game) {
  // Compared with not_owned rather than owned, because an equipped lance has left the floor too.
  game.console.print_line(game.state.lance == ItemState::not_owned
                              ? "There is a lance lying on the floor."
                              : "There is nothing in here. Exit to the east.");
}

// Taken as owned, not equipped, so weapon_bonus adds nothing for it until the hero equips it; then
// it is worth 10 against a GOBLIN.
constexpr Pickup<ItemState> lance{&GameState::lance, ItemState::owned,
                                  "There's a lance on the floor.", "You take the lance."};

std::optional<Scene> lance_room_commands(Game& game, std::string_view command) {
  return pickup_commands(game, lance, command);
}

std::optional<Scene> well_commands(Game& game, std::string_view command) {
  GameState& state = game.state;
  if (command != "d") return std::nullopt;
  // Set, not added, so no cap is needed: a hero on level 3 leaves with 90, however few he had.
  state.hp = level_row(state.level).max_hp;  // never runs dry, costs nothing
  return answer(game, {"You take a drink of water and all your wounds are healed."});
}

std::optional<Scene> ladder_room_commands(Game& /*game*/, std::string_view command) {
  // Climbing is no exit in the room's row: confrontation itself stores the surface's number, 14,
  // as the room.
  if (command == "d") return confrontation;
  return std::nullopt;
}

}  // namespace

// The ice hall's row leads north to 10 whether or not the wall stands, so ice_hall_commands has to
// stop "n" until it melts. Rooms 8, 10 and 13 are also named in `passages`, which must follow if
// they are renumbered.
constexpr std::array<Room, 6> east_tunnels{{
    {.number = 8,
     .name = "the bend",
     .text = "The tunnel curves up northward and goes back west.",
     .exits = {way(9), no_way, no_way, way(6)}},
    {.number = 9,
     .name = "the ice hall",
     .describe = describe_ice_hall,
     .exits = {way(10), no_way, way(8), no_way},
     .commands = ice_hall_commands},
    {.number = 10,
     .name = "the crossroads",
     .text = "There are paths in all four directions.",
     .exits = {way(12), way(13), way(9), way(11)}},
    {.number = 11,
     .name = "the lance room",
     .describe = describe_lance_room,
     .exits = {no_way, way(10), no_way, no_way},
     .commands = lance_room_commands},
    {.number = 12,
     .name = "the well",
     .text = "There is water running from a small slit in the roof down into a well.\n"
             "The water looks cool and refreshing, clear to the very bottom.\n"
             "Perhaps you should take a (d)rink to replenish yourself.",
     .exits = {no_way, no_way, way(10), no_way},
     .commands = well_commands,
     .search = "There is a well of cool, refreshing water here."},
    {.number = 13,
     .name = "the ladder room",
     .text = "You see a la(d)der leading up to the surface.\nType d to climb up it.",
     .exits = {no_way, no_way, no_way, way(10)},
     .commands = ladder_room_commands},
}};

}  // namespace mudfangs
