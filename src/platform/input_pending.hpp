#pragma once

#include <sys/ioctl.h>

namespace mudfangs {

// Whether input typed ahead waits on the descriptor, unread: none at its end, nor where it cannot
// be told (the wait then goes ahead as if nothing were there).
inline bool input_pending(int fd) noexcept {
  int count = 0;
  return ::ioctl(fd, FIONREAD, &count) == 0 && count > 0;
}

}  // namespace mudfangs
