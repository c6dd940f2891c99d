#pragma once

#include <array>
#include <optional>
#include <string>

#include "console/keyboard.hpp"
#include "save/store.hpp"
#include "state/game_state.hpp"

namespace mudfangs {

// The saved game of this run: what was found at start, each save, and the end of a game. A room's
// save is made at the next wait for the player, once the screen is out, so that it never delays
// an answer. Failing to save never stops play; each kind of failure is told once, at the next
// room prompt.
class SavedGame final : public WaitWork {
 public:
  struct Found {
    enum class Kind { nothing, game, bad } kind = Kind::nothing;
    GameState state;
    std::string reason;  // why a bad save could not be read
  };

  explicit SavedGame(SaveStore& store) : store_(store) {}

  // Claims the store and reads it; a bad save is moved aside as the bad copy. Where the store
  // holds no saved game, the claim is made later, as the store says, once the first screen is
  // out.
  Found start();
  // A room was entered in this state: it is saved at the next wait unless it is what was saved
  // last.
  void room_entered(const GameState& state);
  bool due() const override { return due_ || claim_when_ == SaveStore::ClaimWhen::at_first_wait; }
  void run() override;  // the save of the last room entered
  // The game found at start goes on: it is what the store holds.
  void resume(const GameState& state);
  // The game is over: nothing is left to continue.
  void forget();
  // The next line the player has not been told yet.
  std::optional<std::string> take_notice();
  // Asked at every room prompt, where there is almost never a line to tell.
  bool has_notice() const { return waiting_ > 0; }

 private:
  enum Notice { cannot_save, cannot_remove, no_longer_saved, notice_kinds };
  void tell(Notice kind, std::string line);
  // False, and told, where nothing may be read from the store.
  bool claim();
  // False, and told, once the claim is lost: from then on nothing is written or removed.
  bool still_ours();

  SaveStore& store_;
  bool ours_ = false;
  SaveStore::ClaimWhen claim_when_ = SaveStore::ClaimWhen::now;  // till the claim is made
  bool on_disk_ = false;
  bool due_ = false;
  GameState entered_;              // the state to save once due
  std::optional<GameState> last_;  // what is on disk, as far as this copy knows
  std::string text_;               // kept between saves, so a save allocates nothing
  std::array<std::optional<std::string>, notice_kinds> notices_;
  std::array<bool, notice_kinds> told_{};
  int waiting_ = 0;  // notices told and not yet taken
};

}  // namespace mudfangs
