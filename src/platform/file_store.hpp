#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "save/store.hpp"

namespace mudfangs {

// Which file a path named when it was looked at: a file removed and made again is another.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};

// The folder of the saved game, by the XDG base directory rules: $XDG_STATE_HOME/mudfangs, or
// ~/.local/state/mudfangs when that is unset, empty or relative. Empty, with the reason, when
// neither is known.
std::string state_folder(const char* xdg_state_home, const char* home, std::string& reason);

// The saved game as a file, saved-game, in its folder, beside saved-game.lock (held with flock
// while the game runs) and, after a bad save, saved-game.bad. A folder that is not the player's
// alone (another owner, or writable by the group or others) is not used at all.
//
// The claim holds while the lock and the folder are the files they were when claimed: removed or
// replaced, they may be another copy's by now, and this one neither writes nor removes the save
// again.
//
// A save is whole on disk when `save` returns: written to saved-game.new, synced, renamed over
// saved-game and the folder synced, so a full disk or a folder that refuses it is told at the
// prompt it was made for. Between two saves saved-game.new waits, empty, for the next one; the
// end of a game and of the store remove it.
class FileStore final : public SaveStore {
 public:
  // An empty folder is one that could not be found; `reason` then says why.
  FileStore(std::string folder, std::string reason = {});
  ~FileStore() override;
  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;

  static FileStore from_environment();

  Claim claim(std::string& reason) override;
  ClaimWhen claim_when() override;
  Loaded load() override;
  Saved save(std::string_view text) override;
  StoreFailure remove() override;
  StoreFailure set_aside() override;
  StoreFailure lost_claim() const override;

  std::string path(std::string_view name) const { return folder_ + "/" + std::string(name); }

 private:
  StoreFailure sync_folder() const;
  int take_next(const std::string& temporary);
  void prepare_next(const std::string& temporary);
  void drop_next();

  std::string folder_;
  std::string reason_;
  int lock_fd_ = -1;
  int folder_fd_ = -1;  // the folder claimed, for its syncs
  FileId lock_id_;
  FileId folder_id_;
  std::optional<FileId> save_id_;  // the save this copy read or wrote last
  // The next save's file, made empty once the last save was whole, so that making a file never
  // follows a screen at once (the kernel's work would hold back the screen's way to the
  // terminal): open, or -1.
  int next_fd_ = -1;
  FileId next_id_;
};

inline constexpr std::string_view save_file_name = "saved-game";
inline constexpr std::string_view bad_file_name = "saved-game.bad";
inline constexpr std::string_view lock_file_name = "saved-game.lock";
inline constexpr std::string_view new_file_name = "saved-game.new";

}  // namespace mudfangs
