#include "platform/windows/errors.hpp"

#include <array>
#include <cstring>

namespace mudfangs::windows {
namespace {

struct Mapping {
  DWORD error;
  int errno_value;
};

// The errors a console, a pipe or a file of the store can give; every other one is an I/O error.
constexpr std::array<Mapping, 17> mappings{{
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_INVALID_HANDLE, EBADF},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},
    {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_SHARING_VIOLATION, EBUSY},
    {ERROR_LOCK_VIOLATION, EBUSY},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},
    {ERROR_BROKEN_PIPE, EPIPE},
    {ERROR_NO_DATA, EPIPE},
    {ERROR_PIPE_NOT_CONNECTED, EPIPE},
    {ERROR_DIRECTORY, ENOTDIR},
}};

}  // namespace

int errno_of(DWORD error) noexcept {
  for (const Mapping& mapping : mappings) {
    if (mapping.error == error) return mapping.errno_value;
  }
  return EIO;
}

std::string failure_text(DWORD error) {
  return std::strerror(errno_of(error));  // NOLINT(concurrency-mt-unsafe): one thread
}

}  // namespace mudfangs::windows
