#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <string_view>

#include "platform/byte_io.hpp"
#include "platform/input_pending.hpp"

namespace mudfangs {

// The POSIX side of byte_io.hpp. Every read and write of the game goes through these. An
// interrupted call is made again, and a descriptor left non-blocking by whoever started the game
// is waited on in poll() when it is not ready (EAGAIN is no failure). A write that takes nothing
// fails with EIO rather than being tried for ever. write_all is async-signal-safe here.

// Writes what the descriptor takes at once, never waiting for it: for a signal handler that must
// not block on a reader that stopped reading. What it does not take is dropped.
// Async-signal-safe.
void write_without_waiting(int fd, std::string_view bytes) noexcept;

// Goes on from a write of `size` bytes at `data` that gave `written`, until all of them are taken
// (or the write fails, as write_all does).
bool write_rest(int fd, const char* data, std::size_t size, ssize_t written) noexcept;

// write_all, in line for a caller that writes on every key: the first write nearly always takes
// everything.
inline bool write_all_in_line(int fd, std::string_view bytes) noexcept {
  if (bytes.empty()) return true;
  const ssize_t written = ::write(fd, bytes.data(), bytes.size());
  if (written == static_cast<ssize_t>(bytes.size())) return true;
  return write_rest(fd, bytes.data(), bytes.size(), written);
}

// One read while `mask` is the signal mask, for a caller that waits its own way: interrupted, or
// with nothing there yet, it gives -1 with EINTR or EAGAIN to that caller.
ssize_t read_once(int fd, char* buffer, std::size_t size, const sigset_t& mask) noexcept;

}  // namespace mudfangs
