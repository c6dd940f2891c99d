#include "platform/file_store.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/fd_io.hpp"

namespace mudfangs {
namespace {

std::string failure_text(int error) {
  return std::strerror(error);  // NOLINT(concurrency-mt-unsafe): the game has one thread
}

// Creates each missing folder of the path with mode 0700 (folders that exist keep their mode) and
// gives what stat says of it.
StoreFailure make_folders(const std::string& folder, struct stat& info) {
  // Almost always there already: one look, not a mkdir for every folder above it.
  if (::stat(folder.c_str(), &info) != 0) {
    if (errno != ENOENT) return failure_text(errno);
    for (std::size_t end = 1; end <= folder.size(); ++end) {
      if (end != folder.size() && folder[end] != '/') continue;
      const std::string part = folder.substr(0, end);
      if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return failure_text(errno);
    }
    if (::stat(folder.c_str(), &info) != 0) return failure_text(errno);
  }
  if (!S_ISDIR(info.st_mode)) return failure_text(ENOTDIR);
  return std::nullopt;
}

// A folder another user owns or may write to lets that user forge a save or hold the lock: the
// game then neither reads nor writes there. Its mode is the player's to change, not the game's.
StoreFailure check_owner(const struct stat& folder) {
  if (folder.st_uid != ::geteuid()) return "its folder belongs to another user";
  if ((folder.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "other users can write to its folder";
  return std::nullopt;
}

// Why a lock file could not be made where none is yet: the folder, or its disk, takes no new file.
bool cannot_create(int error) {
  return error == EROFS || error == EACCES || error == EPERM || error == ENOSPC || error == EDQUOT;
}

// Makes the new save's bytes survive a power cut before it is renamed into place. On macOS fsync
// leaves them in the drive's cache; F_FULLFSYNC does not, where the file system has it.
int sync_data(int fd) {
#ifdef F_FULLFSYNC
  if (::fcntl(fd, F_FULLFSYNC) == 0) return 0;
#endif
  return ::fsync(fd);
}

FileId id_of(const struct stat& info) {
  return {info.st_dev, info.st_ino};
}

// Why the file at path is no longer the one known by id; nothing while it is. The folder may be
// reached through a link (the lock never is: it is opened without following one).
enum class Links { follow, not_followed };
StoreFailure still_there(const std::string& path, const FileId& id, Links links) {
  struct stat info {};
  const int looked =
      links == Links::follow ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
  if (looked != 0) {
    return errno == ENOENT ? path + " was removed" : path + ": " + failure_text(errno);
  }
  if (id_of(info) != id) return path + " was replaced";
  return std::nullopt;
}

// Opens a file of the store, never as standard input, output or error: with one of those closed
// the game must find it closed, not read its keys from the lock file. Non-blocking, so that a
// FIFO or a device in a file's place cannot hold the open; the caller checks what it opened.
int open_file(const std::string& path, int flags, mode_t mode = 0) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int error = errno;
  ::close(fd);
  errno = error;
  return moved;
}

}  // namespace

std::string state_folder(const char* xdg_state_home, const char* home, std::string& reason) {
  // The rules ignore a relative XDG_STATE_HOME.
  if (xdg_state_home && xdg_state_home[0] == '/') return std::string(xdg_state_home) + "/mudfangs";
  if (home && home[0] != '\0') return std::string(home) + "/.local/state/mudfangs";
  reason = "HOME is not set";
  return {};
}

FileStore::FileStore(std::string folder, std::string reason)
    : folder_(std::move(folder)), reason_(std::move(reason)) {}

FileStore::~FileStore() {
  drop_next();
  if (lock_fd_ >= 0) ::close(lock_fd_);
  if (folder_fd_ >= 0) ::close(folder_fd_);
}

FileStore FileStore::from_environment() {
  std::string reason;
  // NOLINTNEXTLINE(concurrency-mt-unsafe): read once, before anything else runs
  std::string folder = state_folder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"), reason);
  return {std::move(folder), std::move(reason)};
}

SaveStore::Claim FileStore::claim(std::string& reason) {
  if (folder_.empty()) {
    reason = reason_;
    return Claim::unavailable;
  }
  struct stat folder {};
  StoreFailure failure = make_folders(folder_, folder);
  if (!failure) failure = check_owner(folder);
  if (failure) {
    reason = *failure;
    return Claim::unavailable;
  }
  const std::string lock = path(lock_file_name);
  int fd = open_file(lock, O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
  int error = errno;
  // In a folder the game may read but not write, a game can still be continued, if not saved:
  // under the lock another copy left, or, with none to take, without one.
  if (fd < 0 && cannot_create(error)) {
    fd = open_file(lock, O_RDONLY | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT) {
      reason = failure_text(error);
      return Claim::readable;
    }
    if (fd < 0) error = errno;
  }
  // A lock that is there but can never be held (no permission, a folder, a link) hides no game:
  // the one found is offered, and played unsaved.
  struct stat info {};
  if (fd < 0) {
    if (::lstat(lock.c_str(), &info) != 0) {
      reason = failure_text(error);
      return Claim::unavailable;
    }
    reason = S_ISREG(info.st_mode) ? "cannot open " + lock + ": " + failure_text(error)
                                   : lock + " is not a plain file";
    return Claim::readable;
  }
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    reason = lock + " is not a plain file";
    return Claim::readable;
  }
  lock_id_ = id_of(info);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return Claim::in_use;
    reason = failure_text(error);
    return Claim::unavailable;
  }
  // Held open, the folder keeps its inode: one made again in its place cannot pass for it.
  const int folder_fd = open_file(folder_, O_RDONLY | O_DIRECTORY);
  if (folder_fd < 0 || ::fstat(folder_fd, &info) != 0) {
    reason = failure_text(errno);
    if (folder_fd >= 0) ::close(folder_fd);
    ::close(fd);
    return Claim::unavailable;
  }
  folder_id_ = id_of(info);
  folder_fd_ = folder_fd;
  lock_fd_ = fd;
  return Claim::ours;
}

// Two looks in place of the claim's eight calls before the first screen, and at a first start
// nothing made until the first save: making a file near a screen holds that screen back on its
// way to the terminal.
SaveStore::ClaimWhen FileStore::claim_when() {
  if (folder_.empty()) return ClaimWhen::now;
  struct stat info {};
  if (::lstat(path(save_file_name).c_str(), &info) == 0 || errno != ENOENT) return ClaimWhen::now;
  const bool no_lock = ::lstat(path(lock_file_name).c_str(), &info) != 0 && errno == ENOENT;
  return no_lock ? ClaimWhen::at_first_save : ClaimWhen::at_first_wait;
}

// A lock removed or replaced (by hand, or with the whole folder) lets another copy claim the
// saved game: this one must then leave it to that copy.
StoreFailure FileStore::lost_claim() const {
  if (lock_fd_ < 0) return std::nullopt;
  if (StoreFailure gone = still_there(folder_, folder_id_, Links::follow)) return gone;
  return still_there(path(lock_file_name), lock_id_, Links::not_followed);
}

SaveStore::Loaded FileStore::load() {
  const int fd = open_file(path(save_file_name), O_RDONLY | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    return {Loaded::Kind::unreadable, failure_text(errno)};
  }
  Loaded loaded{Loaded::Kind::text, {}};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    loaded = {Loaded::Kind::unreadable, "it is not a plain file"};
  } else {
    save_id_ = id_of(info);
  }
  char buffer[4096];
  while (loaded.kind == Loaded::Kind::text) {
    const ssize_t count = read_some(fd, buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      loaded = {Loaded::Kind::unreadable, failure_text(errno)};
      continue;
    }
    loaded.text.append(buffer, static_cast<std::size_t>(count));
    if (loaded.text.size() > largest_save) loaded = {Loaded::Kind::unreadable, "it is too large"};
  }
  ::close(fd);
  return loaded;
}

SaveStore::Saved FileStore::save(std::string_view text) {
  const std::string temporary = path(new_file_name);
  int fd = take_next(temporary);
  if (fd < 0) {
    // Only a copy holding the lock writes here, so a file left under this name is from a copy
    // that died while saving.
    ::unlink(temporary.c_str());
    fd = open_file(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd < 0) return {false, failure_text(errno)};
  }
  StoreFailure failure;
  struct stat info {};
  if (::fstat(fd, &info) != 0) failure = failure_text(errno);
  if (!failure && !write_all(fd, text)) failure = failure_text(errno);
  if (!failure && sync_data(fd) != 0) failure = failure_text(errno);
  if (::close(fd) != 0 && !failure) failure = failure_text(errno);
  if (!failure && ::rename(temporary.c_str(), path(save_file_name).c_str()) != 0) {
    failure = failure_text(errno);
  }
  if (failure) {
    ::unlink(temporary.c_str());
    return {false, failure};
  }
  // Renamed, the new save is what the next start finds, whether or not the folder syncs.
  save_id_ = id_of(info);
  StoreFailure synced = sync_folder();
  if (!synced) prepare_next(temporary);
  return {true, synced};
}

// The file made for this save, where its name still holds it; else -1.
int FileStore::take_next(const std::string& temporary) {
  const int fd = std::exchange(next_fd_, -1);
  if (fd < 0 || !still_there(temporary, next_id_, Links::not_followed)) return fd;
  ::close(fd);
  return -1;
}

void FileStore::prepare_next(const std::string& temporary) {
  const int fd = open_file(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  struct stat info {};
  if (fd < 0) return;
  if (::fstat(fd, &info) != 0) {
    ::close(fd);
    return;
  }
  next_fd_ = fd;
  next_id_ = id_of(info);
}

// Closes the next save's file and removes it where its name still holds it.
void FileStore::drop_next() {
  if (next_fd_ < 0) return;
  const std::string temporary = path(new_file_name);
  if (!still_there(temporary, next_id_, Links::not_followed)) ::unlink(temporary.c_str());
  ::close(std::exchange(next_fd_, -1));
}

StoreFailure FileStore::remove() {
  drop_next();
  const std::string save = path(save_file_name);
  struct stat info {};
  if (::lstat(save.c_str(), &info) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return failure_text(errno);
  }
  // Saved since by a copy that claimed it meanwhile: that copy's game, not this one's.
  if (!save_id_ || id_of(info) != *save_id_) return std::nullopt;
  if (::unlink(save.c_str()) != 0 && errno != ENOENT) return failure_text(errno);
  return sync_folder();
}

StoreFailure FileStore::set_aside() {
  if (::rename(path(save_file_name).c_str(), path(bad_file_name).c_str()) != 0) {
    return failure_text(errno);
  }
  return sync_folder();
}

// Makes a rename or an unlink in the folder survive a power cut.
StoreFailure FileStore::sync_folder() const {
  if (::fsync(folder_fd_) != 0) return failure_text(errno);
  return std::nullopt;
}

}  // namespace mudfangs
