#include "console/console.hpp"
#include "console/random.hpp"
#include "game/scene.hpp"
#include "menus/continue_game.hpp"
#include "platform/browser.hpp"
#include "save/saved_game.hpp"

int main() {
  using namespace mudfangs;
  // Each round is a fresh game, as a new start of the program would be: it offers to continue
  // the saved game, so a reload or a closed tab carries on. The page stays loaded between rounds.
  LocalStorageStore store;
  for (;;) {
    Browser browser;
    ClockRandom random(page_seed());
    Console console(browser, random, &browser.display());
    browser.start(console.screen());
    SavedGame saved_game(store);
    Game game{{}, console, &saved_game};
    run_scenes(game, start_of_play);
    browser.finish();
    wait_to_play_again();
  }
}
