#pragma once

#include <sys/types.h>

#include <csignal>
#include <cstddef>
#include <string_view>

#include "platform/input_pending.hpp"

namespace mudfangs {

// A read or a write on one of the game's descriptors failed for good. Thrown out of the scenes to
// main, which hands the terminal back, says what failed and ends with failure_status.
struct IoFailure {
  const char* what;  // "read standard input", "write standard output"
  int error;         // the errno
};

inline constexpr int failure_status = 1;

// Every read and write of the game goes through these. An interrupted call is made again, and a
// descriptor left non-blocking by whoever started the game is waited on in poll() when it is not
// ready (EAGAIN is no failure).

// Writes everything, across short writes. False, with errno set, on the first failure.
// Async-signal-safe.
bool write_all(int fd, std::string_view bytes) noexcept;

// Writes what the descriptor takes at once, never waiting for it: for a signal handler that must
// not block on a reader that stopped reading. What it does not take is dropped.
// Async-signal-safe.
void write_without_waiting(int fd, std::string_view bytes) noexcept;

// One read: the count, 0 at the end of input, or -1 with errno set.
ssize_t read_some(int fd, char* buffer, std::size_t size) noexcept;

// One read while `mask` is the signal mask, for a caller that waits its own way: interrupted, or
// with nothing there yet, it gives -1 with EINTR or EAGAIN to that caller.
ssize_t read_once(int fd, char* buffer, std::size_t size, const sigset_t& mask) noexcept;

// The one line on standard error that names the failure ("mudfangs: cannot write standard
// output: No space left on device"); returns failure_status.
int report(const IoFailure& failure) noexcept;

}  // namespace mudfangs
