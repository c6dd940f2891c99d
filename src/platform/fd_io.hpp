#pragma once

#include <sys/types.h>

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

// One read while `mask` is the signal mask, for a caller that waits its own way: interrupted, or
// with nothing there yet, it gives -1 with EINTR or EAGAIN to that caller.
ssize_t read_once(int fd, char* buffer, std::size_t size, const sigset_t& mask) noexcept;

}  // namespace mudfangs
