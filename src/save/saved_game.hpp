#pragma once

#include <optional>
#include <string>

#include "save/store.hpp"
#include "state/game_state.hpp"

namespace mudfangs {

// The saved game of this run: what was found at start, each save, and the end of a game. Failing
// to save never stops play; the first failure is told once, at the next room prompt.
class SavedGame {
 public:
  struct Found {
    enum class Kind { nothing, game, bad } kind = Kind::nothing;
    GameState state;
    std::string reason;  // why a bad save could not be read
  };

  explicit SavedGame(SaveStore& store) : store_(store) {}

  // Claims the store and reads it; a bad save is moved aside as the bad copy.
  Found start();
  // Saves the state unless it is what was saved last.
  void save_if_changed(const GameState& state);
  // The game found at start goes on: it is what the store holds.
  void resume(const GameState& state);
  // The game is over: nothing is left to continue.
  void forget();
  // The line the player has not been told yet, at most once a run.
  std::optional<std::string> take_notice();
  int saves() const { return saves_; }

 private:
  void tell(std::string line);

  SaveStore& store_;
  bool ours_ = false;
  bool on_disk_ = false;
  std::optional<GameState> last_;  // what is on disk, as far as this copy knows
  std::string text_;               // kept between saves, so a save allocates nothing
  std::optional<std::string> notice_;
  bool told_ = false;
  int saves_ = 0;
};

}  // namespace mudfangs
