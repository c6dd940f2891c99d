/*
 * The hub that play starts from and returns to: it drops any saved game, resets the state, then
 * turns the player's number into the next scene. The contact page leads back here, so visiting it
 * runs the whole reset again.
 */
#include "menus/title_menu.hpp"

#include <array>
#include <string_view>

#include "flow/way_back.hpp"
#include "game/draws.hpp"
#include "game/save_hooks.hpp"
#include "menus/new_game.hpp"

namespace mudfangs {
namespace {

constexpr std::string_view tildes = "              ~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~";

// Each line carries its own colour, and an empty text still takes up a row. The outer braces are
// the array's own, the inner ones its elements.
constexpr std::array<ColouredLine, 13> title_lines{{
    {Colour::blue, tildes},
    {Colour::brown, "                     Sir Snaggletooth in:"},
    {Colour::brown, "                 The Escape From Mudfangs"},
    {Colour::blue, tildes},
    {Colour::light_magenta, "                                    Created By: ~Fenlight Inc."},
    {Colour::light_magenta, "                                       A tale of steel and swamp"},
    {Colour::light_magenta, ""},
    {Colour::light_magenta, ""},
    {Colour::light_red, "1) Start a New Game"},
    {Colour::light_cyan, "2) Instructions"},
    {Colour::light_green, "3) Quit"},
    {Colour::light_blue, "4) Contact Info"},
    {Colour::light_blue, ""},
}};

constexpr std::array<std::string_view, 10> contact_lines{
    "Thank you for choosing Sir Snaggletooth in: The Escape From Mudfangs!",
    "I have been making games for about a month now, and I try to make good ones.",
    "Before this I made add-on games for another game on an online service, and",
    "making those gave me a lot of the ideas you will find down in Mudfangs.",
    "Some day I mean to fix this game up, make it bigger and maybe add graphics,",
    "but I think it is already a good game to play as it is.",
    "So anywayz...",
    "E-mail:    (address withheld)",
    "Online:    (user name and channel withheld)",
    "Messenger: (number withheld)",
};

}  // namespace

Scene title_menu(Game& game) {
  Console& console = game.console;
  end_saved_game(game);  // reaching the title gives up the game in progress
  // Done before the choice is read, so new_game finds the state ready. A resumed game goes from
  // start_of_play straight to enter_room and so never passes through this reset.
  reset_for_new_game(game.state, console);
  console.clear_screen();
  console.print_lines(title_lines);
  console.set_color(Colour::green);
  const float choice = console.read_number("Which do you choose");

  // The answer is a float compared exactly, which is sound for small whole numbers: 2 opens the
  // help, while 2.5 matches nothing and falls through.
  if (choice == 1) return new_game;
  if (choice == 2) return help_screen;
  if (choice == 3) return end_program();
  if (choice == 4) return contact_screen;
  // Any other number runs this scene again from the top, with a new seed and new draws.
  return title_menu;
}

Scene contact_screen(Game& game) {
  Console& console = game.console;
  console.clear_screen();
  // These lines are plain text without colours of their own, so one is set for them all.
  console.set_color(Colour::light_blue);
  console.print_lines(contact_lines);
  console.print_blank_lines(2);
  console.pause("Press Enter.");
  return title_menu;
}

}  // namespace mudfangs
