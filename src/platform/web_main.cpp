#include "console/console.hpp"
#include "console/random.hpp"
#include "game/scene.hpp"
#include "menus/title_menu.hpp"
#include "platform/browser.hpp"

int main() {
  using namespace mudfangs;
  // Each round is a fresh game from the title, as a new start of the program would be; the page
  // stays loaded between rounds.
  for (;;) {
    Browser browser;
    ClockRandom random(page_seed());
    Console console(browser, random, &browser.display());
    browser.start(console.screen());
    Game game{{}, console};
    run_scenes(game, title_menu);
    browser.finish();
    wait_to_play_again();
  }
}
