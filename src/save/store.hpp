#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mudfangs {

// A save is a few hundred bytes; a store refuses to load anything much larger as no save of this
// game.
inline constexpr std::size_t largest_save = std::size_t{64} * 1024;

// Why an operation of the store went wrong, in a few words; nothing when it worked.
using StoreFailure = std::optional<std::string>;

// Where one saved game is kept: a file beside its lock, or a browser's storage. Each edition has
// one; the game only ever talks to this.
class SaveStore {
 public:
  // `readable`: the saved game may be read and continued, but not written (no lock could be
  // made): the game plays unsaved and says why.
  enum class Claim { ours, readable, in_use, unavailable };
  struct Loaded {
    enum class Kind { none, text, unreadable } kind = Kind::none;
    std::string text;  // the saved bytes, or why they could not be read
  };
  struct Saved {
    bool replaced = false;  // the new text is what a reader now finds, even if failure is set
    StoreFailure failure;
  };

  virtual ~SaveStore() = default;

  // Makes the saved game this copy's alone until it ends. Every other call is made only after
  // `ours`, or load alone after `readable`; `reason` says why otherwise.
  virtual Claim claim(std::string& reason) = 0;
  // When the claim may be made. With surely no saved game to offer, the first screen is the title
  // whatever the claim gives, so the claim may wait until that screen is out, at the first wait;
  // where nothing of the store is there at all (a player's first start), until the first save,
  // which makes files anyway.
  enum class ClaimWhen { now, at_first_wait, at_first_save };
  virtual ClaimWhen claim_when() { return ClaimWhen::now; }
  virtual Loaded load() = 0;
  // Replaces the saved game all at once: a reader finds the old text or the new, never a part.
  virtual Saved save(std::string_view text) = 0;
  // Removes the saved game this copy read or wrote last; one another copy saved since is left.
  virtual StoreFailure remove() = 0;
  // Moves the saved game aside, unchanged, as the one bad copy kept for the player to look at.
  virtual StoreFailure set_aside() = 0;
  // Why the claim no longer holds (whatever made it this copy's alone was removed or replaced,
  // so another copy may claim the saved game now); nothing while it does.
  virtual StoreFailure lost_claim() const { return std::nullopt; }
};

// Hands every call on to another store: the base of a store that changes only some of them.
class StoreOnStore : public SaveStore {
 public:
  explicit StoreOnStore(SaveStore& inner) : inner_(inner) {}
  Claim claim(std::string& reason) override { return inner_.claim(reason); }
  ClaimWhen claim_when() override { return inner_.claim_when(); }
  Loaded load() override { return inner_.load(); }
  Saved save(std::string_view text) override { return inner_.save(text); }
  StoreFailure remove() override { return inner_.remove(); }
  StoreFailure set_aside() override { return inner_.set_aside(); }
  StoreFailure lost_claim() const override { return inner_.lost_claim(); }

 private:
  SaveStore& inner_;
};

}  // namespace mudfangs
