/*
 * Prints a message or the help, pauses, and returns enter_room as the next scene. Scenes are
 * returned, not called, and state.room is not written here, so the hero is back in the same room.
 */
#include "flow/way_back.hpp"

#include <array>
#include <string_view>

namespace mudfangs {

Scene cannot_move(Game& game) {
  Console& console = game.console;
  console.set_color(Colour::light_red);
  console.print_lines({"", "You cannot move in that direction", ""});
  console.pause("Press Enter");
  return enter_room;
}

Scene nothing_found(Game& game) {
  game.console.print_line("Nothing was found.");
  // Hands over the pause as a scene of its own, which then leads to enter_room.
  return pause_then_room;
}

Scene nothing_to_take(Game& game) {
  game.console.print_line("Nothing to take.");
  return pause_then_room;
}

Scene pause_then_room(Game& game) {
  game.console.pause("Press Enter.");
  return enter_room;
}

namespace {

// The size is fixed by hand: a seventeenth line fails to compile, while a removed one leaves an
// empty view at the end.
constexpr std::array<std::string_view, 16> help_lines{
    "",
    "Directions:",
    "Type n, e, s, and w to move (n)orth, (e)ast, (s)outh, and (w)est.",
    "Type x to search the room.",
    "Type t to (t)ake any item in the room.",
    "Type l to use a hea(l) potion.",
    "Type a to see your st(a)ts",
    "Type h to bring up this (h)elp menu",
    "Type i to see your (i)nventory (items, weapons, etc), and to equip stuff.",
    "Type q to (q)uit and return to the main menu.",
    "",
    "Tips:",
    "There is a secret weapon in this game..search around.",
    "Drawing a map as you go along will be very helpful.",
    "Don't forget to equip your items as you find them! (1 at a time)",
    "",
};

}  // namespace

Scene help_screen(Game& game) {
  Console& console = game.console;
  console.set_color(Colour::green);
  console.print_lines(help_lines);
  console.pause("Press Enter");
  return enter_room;
}

}  // namespace mudfangs
