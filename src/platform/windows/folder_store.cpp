#include "platform/windows/folder_store.hpp"

#include <shlobj.h>

#include <utility>

#include "platform/file_store.hpp"  // the file names, shared with the POSIX store
#include "platform/windows/errors.hpp"
#include "platform/windows/handle_io.hpp"

namespace mudfangs::windows {
namespace {

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD replace = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;

// Why a lock file could not be made where none is yet: the folder, or its disk, takes no new file.
bool cannot_create(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT || error == ERROR_DISK_FULL ||
         error == ERROR_HANDLE_DISK_FULL;
}

bool not_found(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Opens the file itself, never what a link in its place points to; a folder opens too, so that
// the caller can tell it is no file.
HANDLE open_file(const std::wstring& path, DWORD access, DWORD disposition,
                 DWORD share = share_all) {
  return CreateFileW(
      path.c_str(), access, share, nullptr, disposition,
      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

FolderStore::FolderStore(std::wstring folder, std::string reason)
    : folder_(std::move(folder)), reason_(std::move(reason)) {}

FolderStore::~FolderStore() {
  if (lock_ != INVALID_HANDLE_VALUE) CloseHandle(lock_);
}

FolderStore FolderStore::in_local_app_data() {
  PWSTR found = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &found);
  std::wstring folder;
  if (SUCCEEDED(result) && found != nullptr) folder = std::wstring(found) + L"\\mudfangs";
  CoTaskMemFree(found);
  if (folder.empty()) return FolderStore({}, "the local application data folder is unknown");
  return FolderStore(std::move(folder));
}

std::wstring FolderStore::path(std::string_view name) const {
  return folder_ + L"\\" + std::wstring(name.begin(), name.end());  // the names are ASCII
}

SaveStore::Claim FolderStore::claim(std::string& reason) {
  if (folder_.empty()) {
    reason = reason_;
    return Claim::unavailable;
  }
  if (CreateDirectoryW(folder_.c_str(), nullptr) == 0 && GetLastError() != ERROR_ALREADY_EXISTS) {
    reason = failure_text(GetLastError());
    return Claim::unavailable;
  }
  const DWORD attributes = GetFileAttributesW(folder_.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    reason = failure_text(attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_DIRECTORY);
    return Claim::unavailable;
  }
  // Held open without FILE_SHARE_DELETE: while this copy runs, no other program can remove or
  // rename the lock (nor remove the folder that holds it), so no second copy can make a lock of
  // its own and save beside this one.
  const std::wstring lock = path(lock_file_name);
  constexpr DWORD share_but_delete = FILE_SHARE_READ | FILE_SHARE_WRITE;
  HANDLE file = open_file(lock, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, share_but_delete);
  // In a folder the game may read but not write, a game can still be continued, if not saved:
  // under the lock another copy left, or, with none to take, without one.
  if (file == INVALID_HANDLE_VALUE && cannot_create(GetLastError())) {
    const DWORD create_error = GetLastError();
    file = open_file(lock, GENERIC_READ, OPEN_EXISTING, share_but_delete);
    if (file == INVALID_HANDLE_VALUE && not_found(GetLastError())) {
      reason = failure_text(create_error);
      return Claim::readable;
    }
  }
  if (file == INVALID_HANDLE_VALUE) {
    reason = failure_text(GetLastError());
    return Claim::unavailable;
  }
  OVERLAPPED whole{};
  if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole) == 0) {
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return Claim::in_use;
    reason = failure_text(error);
    return Claim::unavailable;
  }
  lock_ = file;
  return Claim::ours;
}

SaveStore::Loaded FolderStore::load() {
  HANDLE file = open_file(path(save_file_name), GENERIC_READ, OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (not_found(error)) return {};
    return {Loaded::Kind::unreadable, failure_text(error)};
  }
  Loaded loaded{Loaded::Kind::text, {}};
  BY_HANDLE_FILE_INFORMATION info{};
  const DWORD not_plain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  if (GetFileType(file) != FILE_TYPE_DISK || GetFileInformationByHandle(file, &info) == 0 ||
      (info.dwFileAttributes & not_plain) != 0) {
    loaded = {Loaded::Kind::unreadable, "it is not a plain file"};
  }
  char buffer[4096];
  while (loaded.kind == Loaded::Kind::text) {
    DWORD count = 0;
    if (ReadFile(file, buffer, sizeof buffer, &count, nullptr) == 0) {
      loaded = {Loaded::Kind::unreadable, failure_text(GetLastError())};
      continue;
    }
    if (count == 0) break;
    loaded.text.append(buffer, count);
    if (loaded.text.size() > largest_save) loaded = {Loaded::Kind::unreadable, "it is too large"};
  }
  CloseHandle(file);
  return loaded;
}

SaveStore::Saved FolderStore::save(std::string_view text) {
  const std::wstring temporary = path(new_file_name);
  // Only a copy holding the lock writes here, so a file left under this name is from a copy
  // that died while saving.
  DeleteFileW(temporary.c_str());
  HANDLE file = open_file(temporary, GENERIC_WRITE, CREATE_NEW, 0);
  if (file == INVALID_HANDLE_VALUE) return {false, failure_text(GetLastError())};
  StoreFailure failure;
  if (!write_whole(file, text) || FlushFileBuffers(file) == 0)
    failure = failure_text(GetLastError());
  if (CloseHandle(file) == 0 && !failure) failure = failure_text(GetLastError());
  if (!failure && MoveFileExW(temporary.c_str(), path(save_file_name).c_str(), replace) == 0) {
    failure = failure_text(GetLastError());
  }
  if (failure) {
    DeleteFileW(temporary.c_str());
    return {false, failure};
  }
  return {true, std::nullopt};
}

StoreFailure FolderStore::remove() {
  if (DeleteFileW(path(save_file_name).c_str()) == 0 && !not_found(GetLastError())) {
    return failure_text(GetLastError());
  }
  return std::nullopt;
}

StoreFailure FolderStore::set_aside() {
  if (MoveFileExW(path(save_file_name).c_str(), path(bad_file_name).c_str(), replace) == 0) {
    return failure_text(GetLastError());
  }
  return std::nullopt;
}

}  // namespace mudfangs::windows
