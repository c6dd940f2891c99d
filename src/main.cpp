#include <unistd.h>

#include <cstdio>

#include "console/console.hpp"
#include "console/random.hpp"
#include "game/scene.hpp"
#include "menus/title_menu.hpp"
#include "platform/fd_io.hpp"
#include "platform/terminal.hpp"

int main() {
  using namespace mudfangs;
  // Until the game has a mode for output that is no terminal, it leaves such output (and the
  // keyboard's terminal) alone.
  if (!isatty(STDOUT_FILENO)) {
    std::fputs("mudfangs: standard output is not a terminal\n", stderr);
    return 2;
  }
  Terminal terminal(STDIN_FILENO, STDOUT_FILENO);
  ClockRandom random;
  Console console(terminal, random, &terminal.display());
  try {
    terminal.start(console.screen());
    Game game{{}, console};
    run_scenes(game, title_menu);
  } catch (const IoFailure&) {  // kept by the terminal, said once it is handed back
  }
  terminal.finish();
  // A failed read or write ends the game with its reason on standard error.
  if (terminal.failure()) return report(*terminal.failure());
  return 0;
}
