#include <unistd.h>

#include "console/console.hpp"
#include "console/random.hpp"
#include "game/scene.hpp"
#include "menus/continue_game.hpp"
#include "platform/file_store.hpp"
#include "platform/terminal.hpp"
#include "save/saved_game.hpp"

int main() {
  using namespace mudfangs;
  Terminal terminal(STDIN_FILENO, STDOUT_FILENO);
  ClockRandom random;
  Console console(terminal, random, &terminal.display());
  if (terminal.start(console.screen())) {
    FileStore store = FileStore::from_environment();
    SavedGame saved_game(store);
    Game game{{}, console, &saved_game};
    run_scenes(game, start_of_play);
  }
  terminal.finish();
  return 0;
}
