// Rooms 15 to 21: the castle wing, with the chest and its mallet, the locked door of the wall
// puzzle, the heal potion and the vents.
#include <array>
#include <string_view>

#include "combat/death_scene.hpp"
#include "world/room_frame.hpp"
#include "world/rooms.hpp"
#include "world/wall_puzzle.hpp"

namespace mudfangs {
namespace {

// Two steps that must come in order: "x" opens the chest, then "t" takes the mallet. Each works
// once, since its own flag turns its test off; after that, and for a "t" that comes too early,
// nullopt hands the command back unanswered.
std::optional<Scene> weapons_room_commands(Game& game, std::string_view command) {
  GameState& state = game.state;
  if (command == "x" && !state.chest_opened) {
    state.chest_opened = true;
    return answer(game,
                  {"There is a closed chest in the corner of the room.",
                   "You open it and find a well-made mallet inside.", "This could proove useful."});
  }
  // has_mallet is what the stone wall at the fork asks for. Testing chest_opened keeps the rule
  // that the mallet comes only from the opened chest.
  if (command == "t" && state.chest_opened && !state.has_mallet) {
    state.has_mallet = true;
    return answer(game, {"You take the mallet."});
  }
  return std::nullopt;
}

void describe_locked_door_room(Game& game) {
  Console& console = game.console;
  console.print_line("A normal square room");
  if (game.state.door_unlocked) {
    console.print_line("Dining Hall is to the north and room is through door in east.");
  } else {
    console.print_lines({"There is a locked door to the east", "Dining Hall is north."});
  }
}

std::optional<Scene> locked_door_room_commands(Game& game, std::string_view command) {
  // Once the door is open this function stands aside: "e" is left to the row's exit to room 21,
  // and "x" no longer leads to the puzzle.
  if (game.state.door_unlocked) return std::nullopt;
  // The row's east exit carries no lock, so a closed door is kept shut by answering "e" here.
  if (command == "e") return answer(game, {"The door is locked."});
  if (command == "x") {
    game.console.print_line("Hmmm...a puzzle game is on the wall by the door.");
    // The puzzle becomes the next scene. door_unlocked is only read here, so looking at the puzzle
    // does not open the door by itself.
    return wall_puzzle;
  }
  return std::nullopt;
}

void describe_decorative_room(Game& game) {
  Console& console = game.console;
  console.print_lines({
      "A large, decorative room with broken windows that open onto nothing but dirt.",
      "The only exit is back to the west, the way you came in.",
  });
  // The potion has no flag of its own: taking it uncovers the vents, so vents_found also says that
  // it is gone.
  if (!game.state.vents_found) console.print_line("A heal potion lies in the corner.");
}

std::optional<Scene> decorative_room_commands(Game& game, std::string_view command) {
  GameState& state = game.state;
  // From here on "t" matches nothing in this function, which is what stops the potion from being
  // taken twice.
  if (state.vents_found) {
    if (command == "v") {
      game.console.print_lines({"You travel through the vents and end up back in your cell.",
                                "A steel gate drops closing the vent.",
                                "You're trapped, left to rot here as Draconis had planned."});
      // Hit points are not looked at: the vents end the game even for a hero in full health.
      return death_scene;
    }
    if (command == "x") return answer(game, {"There are (v)ents leading off into the darkness."});
    return std::nullopt;
  }
  if (command == "x") return answer(game, {"There is a potion in the corner of the room."});
  if (command == "t") {
    // No limit is tested: loot stops at five and this potion comes once, so the count reaches at
    // most six, which is most_heal_potions. The count and the flag below must change together.
    ++state.heal_potions;
    state.vents_found = true;
    return answer(game, {"You take the potion.",
                         "Behind where the potion was you see a grating.  Upon removal you notice",
                         "there are (v)ents leading into the darkness."});
  }
  return std::nullopt;
}

}  // namespace

// Exits run north, east, south, west: room 17 leads north to 18 and east to 16. A row has fixed
// text, or a describe function where the state changes what is seen. Rooms 15 and 17 are also
// named in `passages`, so renumbering them means changing that table as well.
constexpr std::array<Room, 7> castle_wing{{
    {.number = 15,
     .name = "the big room",
     .text = "You enter a big room with exits to the east and west.",
     .exits = {no_way, way(3), no_way, way(16)}},
    {.number = 16,
     .name = "the dining hall",
     .text = "You come into a dining hall.  Statues and shields hang along the walls.\n"
             "This place must once have been some sort of castle, long ago buried\n"
             "underground and now slowly rotting away.\n"
             "Back to the east a room leads into the hall by your cell.\n"
             "To the west is a small room, and far off to the south another small room.",
     // South, behind the door of the wall puzzle, is no step.
     .exits = {no_way, way(15), stepless_way(20), way(17)},
     .search = "Just some suits of armor by the walls and tables."},
    {.number = 17,
     .name = "the square room",
     .text = "You're in a square room with exits to the east and north.",
     .exits = {way(18), way(16), no_way, no_way}},
    {.number = 18,
     .name = "the hall of pictures",
     .text = "You're in fairly narrow hall with pictures of men dressed up in their finest\n"
             "clothes, hanging on the walls all the way down the hall.\n"
             "Some of these men look strangely familiar to you.",
     .exits = {way(19), no_way, way(17), no_way},
     .search = "There is nothing suspicious about anything in here."},
    {.number = 19,
     .name = "the weapons room",
     .text = "You're in a large rectangular room filled with rusted weapons and armor,\n"
             "none of it of any use to you.  A chest sits in the corner.",
     .exits = {no_way, no_way, way(18), no_way},
     .commands = weapons_room_commands},
    {.number = 20,
     .name = "the room of the locked door",
     .describe = describe_locked_door_room,
     .exits = {way(16), way(21), no_way, no_way},
     .commands = locked_door_room_commands},
    {.number = 21,
     .name = "the decorative room",
     .describe = describe_decorative_room,
     .exits = {no_way, no_way, no_way, way(20)},
     .commands = decorative_room_commands},
}};

}  // namespace mudfangs
