#include "combat/death_scene.hpp"

#include <string>

#include "flow/way_back.hpp"
#include "game/save_hooks.hpp"

namespace mudfangs {
namespace {

// "y" starts afresh from the title menu (whose reset ends the lost game), "n" says goodbye,
// anything else goes to `again`.
Scene ask_play_again(Console& console, Scene again) {
  const std::string answer = console.read_text("Would you like to play again? (y/n)");
  if (answer == "y") return title_menu;
  if (answer == "n") return farewell;
  return again;
}

}  // namespace

// Follows whatever the caller printed last, in the caller's colour at first.
Scene death_scene(Game& game) {
  Console& console = game.console;
  end_saved_game(game);
  console.print_blank_lines(2);
  console.set_color(Colour::red);
  console.print_line("You have died.");
  console.print_blank_lines(3);
  return ask_play_again(console, death_scene);
}

Scene play_again_question(Game& game) {
  game.console.set_color(Colour::red);
  return ask_play_again(game.console, play_again_question);
}

Scene farewell(Game& game) {
  Console& console = game.console;
  console.set_color(Colour::light_blue);
  console.print_blank_lines(3);
  console.print_line("Shopkeeper: Thank you for stopping by, Sir Snaggletooth! Please come again!");
  return end_program();
}

}  // namespace mudfangs
