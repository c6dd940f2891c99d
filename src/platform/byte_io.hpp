#pragma once

#include <cstddef>
#include <string_view>

namespace mudfangs {

// A read or a write on one of the game's descriptors failed for good. Thrown out of the scenes to
// main, which hands the terminal back, says what failed and ends with failure_status.
struct IoFailure {
  const char* what;  // "read standard input", "write standard output"
  int error;         // the errno
};

inline constexpr int failure_status = 1;

// Writes everything, across short writes. False, with errno set, on the first failure.
bool write_all(int fd, std::string_view bytes) noexcept;

// One read: the count, 0 at the end of input, or -1 with errno set.
std::ptrdiff_t read_some(int fd, char* buffer, std::size_t size) noexcept;

// The one line on standard error that names the failure ("mudfangs: cannot write standard
// output: No space left on device"); returns failure_status.
int report(const IoFailure& failure) noexcept;

}  // namespace mudfangs
