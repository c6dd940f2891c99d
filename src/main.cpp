#include <unistd.h>

#include "console/console.hpp"
#include "console/random.hpp"
#include "game/scene.hpp"
#include "menus/title_menu.hpp"
#include "platform/terminal.hpp"

int main() {
  using namespace mudfangs;
  Terminal terminal(STDIN_FILENO, STDOUT_FILENO);
  ClockRandom random;
  Console console(terminal, random, &terminal.display());
  if (terminal.start(console.screen())) {
    Game game{{}, console};
    run_scenes(game, title_menu);
  }
  terminal.finish();
  return 0;
}
