#pragma once

#include <windows.h>

#include <string>

#include "save/store.hpp"

namespace mudfangs::windows {

// The saved game as a file, saved-game, in a folder of its own (%LOCALAPPDATA%\mudfangs), beside
// saved-game.lock (held with LockFileEx while the game runs) and, after a bad save,
// saved-game.bad: the same files, in the same format, as on every other system. Paths are wide
// throughout, so that a profile folder named in any script works.
//
// A save is whole on disk when `save` returns: written to saved-game.new, flushed, and moved over
// saved-game with the move written through.
class FolderStore final : public SaveStore {
 public:
  // An empty folder is one that could not be found; `reason` then says why.
  explicit FolderStore(std::wstring folder, std::string reason = {});
  ~FolderStore() override;
  FolderStore(const FolderStore&) = delete;
  FolderStore& operator=(const FolderStore&) = delete;

  static FolderStore in_local_app_data();

  Claim claim(std::string& reason) override;
  Loaded load() override;
  Saved save(std::string_view text) override;
  StoreFailure remove() override;
  StoreFailure set_aside() override;

  std::wstring path(std::string_view name) const;

 private:
  std::wstring folder_;
  std::string reason_;
  HANDLE lock_ = INVALID_HANDLE_VALUE;
};

}  // namespace mudfangs::windows
