#include "save/saved_game.hpp"

#include <utility>

#include "save/save_text.hpp"

namespace mudfangs {

SavedGame::Found SavedGame::start() {
  std::string reason;
  switch (store_.claim(reason)) {
    case SaveStore::Claim::ours:
      ours_ = true;
      break;
    case SaveStore::Claim::readable:
      // The game found may still be continued; nothing is written, not even a bad save moved.
      tell("Progress cannot be saved: " + reason + ".");
      break;
    case SaveStore::Claim::in_use:
      tell("Another game is using the saved game: this one is not saved.");
      return {};
    case SaveStore::Claim::unavailable:
      tell("Progress cannot be saved: " + reason + ".");
      return {};
  }
  SaveStore::Loaded loaded = store_.load();
  if (loaded.kind == SaveStore::Loaded::Kind::none) return {};
  Found found;
  if (loaded.kind == SaveStore::Loaded::Kind::text) {
    ReadSave read = read_save(loaded.text);
    if (read.state) {
      on_disk_ = true;
      found.kind = Found::Kind::game;
      found.state = *read.state;
      return found;
    }
    found.reason = read.refusal;
  } else {
    found.reason = loaded.text;
  }
  found.kind = Found::Kind::bad;
  // Kept aside, the bad save is never offered again nor overwritten by the next save. Where it
  // cannot be moved it is left alone: the end of a game never removes what it did not save.
  if (ours_) static_cast<void>(store_.set_aside());
  return found;
}

void SavedGame::save_if_changed(const GameState& state) {
  if (!ours_ || (last_ && *last_ == state)) return;
  write_save(state, text_);
  const SaveStore::Saved saved = store_.save(text_);
  // A save that replaced the old one is on disk even when what followed failed, and the end of
  // its game removes it.
  if (saved.replaced) on_disk_ = true;
  if (saved.failure) {
    tell("Progress cannot be saved: " + *saved.failure + ".");
    return;  // the next changed room tries again
  }
  ++saves_;
  last_ = state;
}

void SavedGame::resume(const GameState& state) {
  last_ = state;
}

void SavedGame::forget() {
  last_.reset();
  if (!ours_ || !on_disk_) return;
  if (StoreFailure failure = store_.remove()) {
    tell("The saved game cannot be removed: " + *failure + ".");
    return;
  }
  on_disk_ = false;
}

std::optional<std::string> SavedGame::take_notice() {
  return std::exchange(notice_, std::nullopt);
}

void SavedGame::tell(std::string line) {
  if (told_) return;
  told_ = true;
  notice_ = std::move(line);
}

}  // namespace mudfangs
