#include "menus/continue_game.hpp"

#include <string>

#include "flow/way_back.hpp"
#include "save/saved_game.hpp"
#include "world/rooms.hpp"

namespace mudfangs {
namespace {

Scene tell_bad_save(Game& game, const std::string& reason) {
  Console& console = game.console;
  console.clear_screen();
  console.set_color(Colour::light_red);
  console.print_line("The saved game could not be read: " + reason + ".");
  console.print_line("");
  console.pause("Press Enter.");
  return title_menu;
}

// Asks until the answer is y or n, refusing others as the console refuses a line it cannot read.
Scene offer_to_continue(Game& game, const GameState& saved) {
  Console& console = game.console;
  console.clear_screen();
  console.set_color(Colour::yellow);
  console.print_line("A saved game was found.");
  console.set_color(Colour::bright_white);
  console.print_text("Sir Snaggletooth is in " + std::string(room_name(saved.room)) + ", on level");
  console.print_number(saved.level);
  console.print_text("with");
  console.print_number(saved.hp);
  console.print_line("hit points.");
  console.print_line("");
  console.set_color(Colour::green);
  for (;;) {
    const std::string answer =
        console.read_text("Continue this game (y/n)", PromptEnd::question_mark);
    if (answer == "y") {
      // As at every new game, the random source starts afresh; only the state is kept.
      console.seed_random();
      game.state = saved;
      game.saved_game->resume(saved);
      return enter_room;
    }
    if (answer == "n") {
      game.saved_game->forget();
      return title_menu;
    }
    console.print_line(refusal_line);
  }
}

}  // namespace

Scene start_of_play(Game& game) {
  if (!game.saved_game) return title_menu;
  const SavedGame::Found found = game.saved_game->start();
  game.console.set_wait_work(game.saved_game);  // from the first wait: a claim may be made there
  switch (found.kind) {
    case SavedGame::Found::Kind::game:
      return offer_to_continue(game, found.state);
    case SavedGame::Found::Kind::bad:
      return tell_bad_save(game, found.reason);
    case SavedGame::Found::Kind::nothing:
      break;
  }
  return title_menu;
}

}  // namespace mudfangs
