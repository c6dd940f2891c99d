#include "platform/fd_io.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace mudfangs {

bool write_all(int fd, std::string_view bytes) noexcept {
  const char* data = bytes.data();
  std::size_t size = bytes.size();
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

ssize_t read_some(int fd, char* buffer, std::size_t size) noexcept {
  for (;;) {
    const ssize_t count = ::read(fd, buffer, size);
    if (count >= 0 || errno != EINTR) return count;
  }
}

int report(const IoFailure& failure) noexcept {
  char line[256];
  const int length = std::snprintf(line, sizeof line, "mudfangs: cannot %s: %s\n", failure.what,
                                   std::strerror(failure.error));
  if (length > 0) {
    write_all(STDERR_FILENO, {line, std::min(static_cast<std::size_t>(length), sizeof line - 1)});
  }
  return failure_status;
}

}  // namespace mudfangs
