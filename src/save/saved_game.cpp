#include "save/saved_game.hpp"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

#include "save/save_text.hpp"

namespace mudfangs {
namespace {

// Asked at every room drawn, where the state is mostly unchanged: its bytes, sixteen at a time
// and without a call, settle that at a fraction of a compare field by field. Equal states may
// differ in their padding, so a difference is confirmed by the fields.
using Chunk = unsigned char __attribute__((vector_size(16)));

Chunk chunk_at(const GameState& state, std::size_t at) {
  Chunk chunk;
  std::memcpy(&chunk, reinterpret_cast<const char*>(&state) + at, sizeof chunk);
  return chunk;
}

[[gnu::noinline]] bool same_fields(const GameState& a, const GameState& b) {
  return a == b;
}

bool same_state(const GameState& a, const GameState& b) {
  static_assert(std::is_trivially_copyable_v<GameState> && sizeof(GameState) >= sizeof(Chunk));
  constexpr std::size_t last = sizeof(GameState) - sizeof(Chunk);  // the last chunk overlaps
  Chunk differ{};
  for (std::size_t at = 0; at < last; at += sizeof(Chunk)) {
    differ |= chunk_at(a, at) ^ chunk_at(b, at);
  }
  differ |= chunk_at(a, last) ^ chunk_at(b, last);
  std::array<std::uint64_t, 2> halves;
  std::memcpy(halves.data(), &differ, sizeof differ);
  return (halves[0] | halves[1]) == 0 || same_fields(a, b);
}

// Told by a copy that finds another claimed the saved game first.
constexpr std::string_view in_use_notice =
    "Another game is using the saved game: this one is not saved.";

}  // namespace

SavedGame::Found SavedGame::start() {
  claim_when_ = store_.claim_when();
  if (claim_when_ != SaveStore::ClaimWhen::now) return {};
  if (!claim()) return {};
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

bool SavedGame::claim() {
  std::string reason;
  switch (store_.claim(reason)) {
    case SaveStore::Claim::ours:
      ours_ = true;
      return true;
    case SaveStore::Claim::readable:
      // The game found may still be continued; nothing is written, not even a bad save moved.
      tell(cannot_save, "Progress cannot be saved: " + reason + ".");
      return true;
    case SaveStore::Claim::in_use:
      tell(cannot_save, std::string(in_use_notice));
      return false;
    case SaveStore::Claim::unavailable:
      tell(cannot_save, "Progress cannot be saved: " + reason + ".");
      return false;
  }
  return false;
}

void SavedGame::room_entered(const GameState& state) {
  if (!ours_ && claim_when_ == SaveStore::ClaimWhen::now) return;
  due_ = !(last_ && same_state(*last_, state));
  if (due_) entered_ = state;
}

void SavedGame::run() {
  if (claim_when_ != SaveStore::ClaimWhen::now) {
    claim_when_ = SaveStore::ClaimWhen::now;
    // A save there now is another copy's, claimed and ended since this one started.
    if (claim() && ours_ && store_.load().kind != SaveStore::Loaded::Kind::none) {
      ours_ = false;
      tell(cannot_save, std::string(in_use_notice));
    }
    if (!due_) return;
  }
  due_ = false;
  if (!still_ours()) return;
  write_save(entered_, text_);
  const SaveStore::Saved saved = store_.save(text_);
  // A save that replaced the old one is on disk even when what followed failed, and the end of
  // its game removes it.
  if (saved.replaced) on_disk_ = true;
  if (saved.failure) {
    tell(cannot_save, "Progress cannot be saved: " + *saved.failure + ".");
    return;  // the next changed room tries again
  }
  last_ = entered_;
}

void SavedGame::resume(const GameState& state) {
  last_ = state;
  due_ = false;
}

void SavedGame::forget() {
  last_.reset();
  due_ = false;
  if (!ours_ || !on_disk_ || !still_ours()) return;
  if (StoreFailure failure = store_.remove()) {
    // The next start would offer the game just ended: the player must know.
    tell(cannot_remove, "The saved game cannot be removed: " + *failure + ".");
    return;
  }
  on_disk_ = false;
}

bool SavedGame::still_ours() {
  if (!ours_) return false;
  StoreFailure lost = store_.lost_claim();
  if (!lost) return true;
  // Another copy may hold the saved game by now: whatever this one wrote or removed would be
  // over that copy's game.
  ours_ = false;
  tell(no_longer_saved, "Progress is no longer saved: " + *lost + ".");
  return false;
}

std::optional<std::string> SavedGame::take_notice() {
  for (std::optional<std::string>& notice : notices_) {
    if (notice) {
      --waiting_;
      return std::exchange(notice, std::nullopt);
    }
  }
  return std::nullopt;
}

void SavedGame::tell(Notice kind, std::string line) {
  if (told_[kind]) return;
  told_[kind] = true;
  notices_[kind] = std::move(line);
  ++waiting_;
}

}  // namespace mudfangs
