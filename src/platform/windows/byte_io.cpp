#include "platform/byte_io.hpp"
#include "platform/input_pending.hpp"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "platform/windows/errors.hpp"
#include "platform/windows/handle_io.hpp"

namespace mudfangs {
namespace {

// Descriptors 0 to 2 are the process's standard handles, written and read as they are: the C
// library's text mode would turn every line end into CR LF, and the plain stream must be the same
// bytes as on every other system.
HANDLE handle_of(int fd) noexcept {
  switch (fd) {
    case 0:
      return GetStdHandle(STD_INPUT_HANDLE);
    case 1:
      return GetStdHandle(STD_OUTPUT_HANDLE);
    case 2:
      return GetStdHandle(STD_ERROR_HANDLE);
    default:
      return reinterpret_cast<HANDLE>(_get_osfhandle(fd));  // NOLINT: the C library's type
  }
}

bool usable(HANDLE handle) noexcept {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

bool windows::write_whole(HANDLE handle, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
    DWORD written = 0;
    if (WriteFile(handle, bytes.data(), chunk, &written, nullptr) == 0) return false;
    if (written == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

bool write_all(int fd, std::string_view bytes) noexcept {
  HANDLE handle = handle_of(fd);
  if (!usable(handle)) {
    errno = EBADF;
    return false;
  }
  if (windows::write_whole(handle, bytes)) return true;
  errno = windows::errno_of(GetLastError());
  return false;
}

std::ptrdiff_t read_some(int fd, char* buffer, std::size_t size) noexcept {
  HANDLE handle = handle_of(fd);
  if (!usable(handle)) {
    errno = EBADF;
    return -1;
  }
  DWORD count = 0;
  const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1U << 30));
  if (ReadFile(handle, buffer, chunk, &count, nullptr) != 0) return count;
  const DWORD error = GetLastError();
  // A pipe whose writer closed it has simply ended.
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
  errno = windows::errno_of(error);
  return -1;
}

bool input_pending(int fd) noexcept {
  HANDLE handle = handle_of(fd);
  if (!usable(handle)) return false;
  switch (GetFileType(handle)) {
    case FILE_TYPE_PIPE: {
      DWORD available = 0;
      return PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) != 0 && available > 0;
    }
    case FILE_TYPE_DISK: {
      LARGE_INTEGER size{};
      LARGE_INTEGER at{};
      return GetFileSizeEx(handle, &size) != 0 &&
             SetFilePointerEx(handle, LARGE_INTEGER{}, &at, FILE_CURRENT) != 0 &&
             at.QuadPart < size.QuadPart;
    }
    default:
      return false;
  }
}

}  // namespace mudfangs
