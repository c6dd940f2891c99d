#include "game/save_hooks.hpp"

#include "save/saved_game.hpp"

namespace mudfangs {

void save_progress(Game& game) {
  if (game.saved_game) game.saved_game->save_if_changed(game.state);
}

void show_save_notice(Game& game) {
  if (!game.saved_game) return;
  if (std::optional<std::string> notice = game.saved_game->take_notice()) {
    game.console.set_color(Colour::light_red);
    game.console.print_line(*notice);
    game.console.set_color(Colour::bright_white);
  }
}

void end_saved_game(Game& game) {
  if (game.saved_game) game.saved_game->forget();
}

}  // namespace mudfangs
