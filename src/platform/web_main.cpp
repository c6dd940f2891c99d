#include <emscripten.h>

#include <optional>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/random.hpp"
#include "game/scene.hpp"
#include "menus/continue_game.hpp"
#include "menus/new_game.hpp"
#include "platform/browser.hpp"
#include "platform/clock.hpp"
#include "save/saved_game.hpp"

// NOLINTBEGIN: the body is JavaScript
EM_JS(void, page_saving_now, (), { mudfangs.savingNow(); });
// NOLINTEND

namespace {

using namespace mudfangs;

// The page's store, telling the page once when the first save of a game that claimed the save
// late (another tab held it at the start) has gone through: the game itself said it was unsaved.
class LateClaimStore final : public StoreOnStore {
 public:
  using StoreOnStore::StoreOnStore;
  Saved save(std::string_view text) override {
    Saved saved = StoreOnStore::save(text);
    if (!told_ && !saved.failure) {
      told_ = true;
      page_saving_now();
    }
    return saved;
  }

 private:
  bool told_ = false;
};

}  // namespace

int main() {
  // Each round is a fresh game, as a new start of the program would be: it offers to continue
  // the saved game, so a reload or a closed tab carries on. The page stays loaded between rounds.
  LocalStorageStore store;
  for (;;) {
    Browser browser;
    ClockRandom random(seconds_since_midnight, page_seed());
    Console console(browser, random, &browser.display());
    browser.start(console.screen());
    std::string reason;
    bool in_use = store.claim(reason) == SaveStore::Claim::in_use;
    std::optional<SavedGame> saved_game(std::in_place, store);
    std::optional<LateClaimStore> late_store;
    Game game{{}, console, &*saved_game};
    // A tab that found the save held by another claims it at its next new game once that tab
    // has gone, as a reload would: a save left behind is offered first, never overwritten.
    for (Scene next = start_of_play;;) {
      bool claimed = false;
      run_scenes(game, next, [&](Scene scene) {
        claimed =
            in_use && scene == Scene(new_game) && store.claim(reason) == SaveStore::Claim::ours;
        return !claimed;
      });
      if (!claimed) break;
      in_use = false;
      const bool left_behind = store.load().kind != SaveStore::Loaded::Kind::none;
      late_store.emplace(store);
      saved_game.emplace(*late_store);
      game.saved_game = &*saved_game;
      if (left_behind) {
        next = start_of_play;
      } else {
        static_cast<void>(saved_game->start());
        next = new_game;
      }
    }
    browser.finish();
    wait_to_play_again();
  }
}
