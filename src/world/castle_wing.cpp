// Rooms 15 to 21: the castle wing, with the chest and its mallet, the locked door of the wall
// puzzle, the heal potion and the vents.
#include "combat/death_scene.hpp"
#include "world/room_frame.hpp"
#include "world/rooms.hpp"
#include "world/wall_puzzle.hpp"

namespace mudfangs {
namespace {

void describe_big_room(Game& game) {
  game.console.print_line("You enter a big room with exits to the east and west.");
}

void describe_dining_hall(Game& game) {
  print_lines(game, {"You come into a dining hall.  Statues and shields hang along the walls.",
                     "This place must once have been some sort of castle, long ago buried",
                     "underground and now slowly rotting away.",
                     "Back to the east a room leads into the hall by your cell.",
                     "To the west is a small room, and far off to the south another small room."});
}

void describe_square_room(Game& game) {
  game.console.print_line("You're in a square room with exits to the east and north.");
}

void describe_hall_of_pictures(Game& game) {
  print_lines(game,
              {
                  "You're in fairly narrow hall with pictures of men dressed up in their finest",
                  "clothes, hanging on the walls all the way down the hall.",
                  "Some of these men look strangely familiar to you.",
              });
}

void describe_weapons_room(Game& game) {
  print_lines(game, {"You're in a large rectangular room filled with rusted weapons and armor,",
                     "none of it of any use to you.  A chest sits in the corner."});
}

std::optional<Scene> weapons_room_commands(Game& game) {
  GameState& state = game.state;
  if (state.command == "x" && !state.chest_opened) {
    state.chest_opened = true;
    return answer(game,
                  {"There is a closed chest in the corner of the room.",
                   "You open it and find a well-made mallet inside.", "This could proove useful."});
  }
  if (state.command == "t" && state.chest_opened && !state.has_mallet) {
    state.has_mallet = true;
    return answer(game, {"You take the mallet."});
  }
  return std::nullopt;
}

void describe_locked_door_room(Game& game) {
  game.console.print_line("A normal square room");
  if (game.state.door_unlocked) {
    game.console.print_line("Dining Hall is to the north and room is through door in east.");
  } else {
    print_lines(game, {"There is a locked door to the east", "Dining Hall is north."});
  }
}

std::optional<Scene> locked_door_room_commands(Game& game) {
  const GameState& state = game.state;
  if (state.door_unlocked) return std::nullopt;
  if (state.command == "e") return answer(game, {"The door is locked."});
  if (state.command == "x") {
    game.console.print_line("Hmmm...a puzzle game is on the wall by the door.");
    return wall_puzzle;
  }
  return std::nullopt;
}

void describe_decorative_room(Game& game) {
  print_lines(game,
              {
                  "A large, decorative room with broken windows that open onto nothing but dirt.",
                  "The only exit is back to the west, the way you came in.",
              });
  if (!game.state.vents_found) game.console.print_line("A heal potion lies in the corner.");
}

std::optional<Scene> decorative_room_commands(Game& game) {
  GameState& state = game.state;
  const std::string& command = state.command;
  if (state.vents_found) {
    if (command == "v") {
      print_lines(game, {"You travel through the vents and end up back in your cell.",
                         "A steel gate drops closing the vent.",
                         "You're trapped, left to rot here as Draconis had planned."});
      return death_scene;
    }
    if (command == "x") return answer(game, {"There are (v)ents leading off into the darkness."});
    return std::nullopt;
  }
  if (command == "x") return answer(game, {"There is a potion in the corner of the room."});
  if (command == "t") {
    ++state.heal_potions;
    state.vents_found = true;
    return answer(game, {"You take the potion.",
                         "Behind where the potion was you see a grating.  Upon removal you notice",
                         "there are (v)ents leading into the darkness."});
  }
  return std::nullopt;
}
}  // namespace

// Each room: its number, its scene, its description and its own commands.
Scene big_room(Game& game) {
  return room_frame(game, {15, big_room, describe_big_room});
}
Scene dining_hall(Game& game) {
  return room_frame(game, {16, dining_hall, describe_dining_hall, nullptr,
                           "Just some suits of armor by the walls and tables."});
}
Scene square_room(Game& game) {
  return room_frame(game, {17, square_room, describe_square_room});
}
Scene hall_of_pictures(Game& game) {
  return room_frame(game, {18, hall_of_pictures, describe_hall_of_pictures, nullptr,
                           "There is nothing suspicious about anything in here."});
}
Scene weapons_room(Game& game) {
  return room_frame(game, {19, weapons_room, describe_weapons_room, weapons_room_commands});
}
Scene locked_door_room(Game& game) {
  return room_frame(game,
                    {20, locked_door_room, describe_locked_door_room, locked_door_room_commands});
}
Scene decorative_room(Game& game) {
  return room_frame(game,
                    {21, decorative_room, describe_decorative_room, decorative_room_commands});
}

}  // namespace mudfangs
