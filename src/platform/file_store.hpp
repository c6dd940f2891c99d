#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "save/store.hpp"

namespace mudfangs {

// The folder of the saved game, by the XDG base directory rules: $XDG_STATE_HOME/mudfangs, or
// ~/.local/state/mudfangs when that is unset, empty or relative. Empty, with the reason, when
// neither is known.
std::string state_folder(const char* xdg_state_home, const char* home, std::string& reason);

// The saved game as a file, saved-game, in its folder, beside saved-game.lock (held with flock
// while the game runs) and, after a bad save, saved-game.bad.
//
// A save is written to saved-game.new at once, so a full disk or a folder that refuses it is
// known at the prompt it was made for; syncing it, renaming it over the save, syncing the folder
// and opening the next saved-game.new then go on in a thread of their own while the game plays. A
// save made while that thread is still busy waits for it, and only the latest such one is written.
// A failure there is returned by the next save. Everything else waits until no save is under way.
class FileStore final : public SaveStore {
 public:
  // An empty folder is one that could not be found; `reason` then says why.
  FileStore(std::string folder, std::string reason = {});
  ~FileStore() override;
  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;

  static FileStore from_environment();

  Claim claim(std::string& reason) override;
  Loaded load() override;
  StoreFailure save(std::string_view text) override;
  StoreFailure remove() override;
  StoreFailure keep_bad() override;

  // Waits until every save made so far is on disk.
  void flush();

  std::string path(std::string_view name) const { return folder_ + "/" + std::string(name); }

 private:
  int open_new(StoreFailure& failure) const;
  StoreFailure fill(int fd, std::string_view text) const;
  StoreFailure finish(int fd) const;
  StoreFailure sync_folder() const;
  void work();
  void settle();

  std::string folder_;
  std::string reason_;
  int lock_fd_ = -1;

  std::mutex mutex_;
  std::condition_variable changed_;
  int written_fd_ = -1;                // saved-game.new, written, for the thread to finish
  int spare_fd_ = -1;                  // saved-game.new, opened empty for the next save
  std::optional<std::string> queued_;  // the latest save made while the thread was busy
  bool busy_ = false;
  bool stopping_ = false;
  StoreFailure failure_;  // of the thread's last save, until the next save returns it
  std::thread thread_;
};

inline constexpr std::string_view save_file_name = "saved-game";
inline constexpr std::string_view bad_file_name = "saved-game.bad";
inline constexpr std::string_view lock_file_name = "saved-game.lock";
inline constexpr std::string_view new_file_name = "saved-game.new";

}  // namespace mudfangs
