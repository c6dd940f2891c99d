#include "platform/fd_io.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace mudfangs {
namespace {

// Waits until a non-blocking descriptor is ready for `events`. False, with errno set, when even
// the wait fails; a descriptor in error counts as ready, so that the next call reports it.
bool wait_until_ready(int fd, short events) noexcept {
  pollfd ready{fd, events, 0};
  for (;;) {
    if (::poll(&ready, 1, -1) >= 0) return true;
    if (errno != EINTR) return false;
  }
}

bool not_ready(int error) {
  return error == EAGAIN || error == EWOULDBLOCK;
}

}  // namespace

bool write_rest(int fd, const char* data, std::size_t size, ssize_t written) noexcept {
  for (;;) {
    if (written > 0) {
      data += written;
      size -= static_cast<std::size_t>(written);
      if (size == 0) return true;
    } else if (written == 0) {  // nothing taken and no error: asking again would spin
      errno = EIO;
      return false;
    } else if (errno != EINTR && !(not_ready(errno) && wait_until_ready(fd, POLLOUT))) {
      return false;
    }
    written = ::write(fd, data, size);
  }
}

bool write_all(int fd, std::string_view bytes) noexcept {
  return write_all_in_line(fd, bytes);
}

void write_without_waiting(int fd, std::string_view bytes) noexcept {
  // The flag belongs to the open file, shared with the shell: it is put back at once.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return;
  if ((flags & O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  if ((flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, flags);
}

bool input_pending(int fd) noexcept {
  int count = 0;
  return ::ioctl(fd, FIONREAD, &count) == 0 && count > 0;
}

std::ptrdiff_t read_some(int fd, char* buffer, std::size_t size) noexcept {
  for (;;) {
    const ssize_t count = ::read(fd, buffer, size);
    if (count >= 0) return count;
    if (errno == EINTR) continue;
    if (not_ready(errno) && wait_until_ready(fd, POLLIN)) continue;
    return -1;
  }
}

ssize_t read_once(int fd, char* buffer, std::size_t size, const sigset_t& mask) noexcept {
  sigset_t held{};
  sigprocmask(SIG_SETMASK, &mask, &held);
  const ssize_t count = ::read(fd, buffer, size);
  const int read_errno = errno;
  sigprocmask(SIG_SETMASK, &held, nullptr);
  if (count < 0) errno = not_ready(read_errno) ? EAGAIN : read_errno;
  return count;
}

}  // namespace mudfangs
