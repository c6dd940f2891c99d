/*
 * Passes the scenes' events on to the saved game and prints the notices it has waiting.
 */
#include "game/save_hooks.hpp"

#include "save/saved_game.hpp"

namespace mudfangs {

void save_progress(Game& game) {
  if (!game.saved_game) return;
  game.console.set_wait_work(game.saved_game);
  game.saved_game->room_entered(game.state);
}

void show_save_notice(Game& game) {
  if (!game.saved_game || !game.saved_game->has_notice()) return;
  std::optional<std::string> notice = game.saved_game->take_notice();
  // The colour changes only once a notice is in hand, so an empty take leaves the console as it
  // was.
  if (!notice) return;
  game.console.set_color(Colour::light_red);
  for (; notice; notice = game.saved_game->take_notice()) game.console.print_line(*notice);
  game.console.set_color(Colour::bright_white);
}

void end_saved_game(Game& game) {
  if (game.saved_game) game.saved_game->forget();
}

}  // namespace mudfangs
