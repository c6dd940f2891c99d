/*
 * Looks at other processes through /proc and waits on such conditions by polling, with no handle
 * on the processes themselves.
 */
#include "e2e/processes.hpp"

#include <poll.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/pty_session.hpp"

namespace mudfangs::e2e {
long sleeping_in(pid_t pid) {
  if (state_of(pid) != 'S') return -1;
  std::istringstream fields(read_proc(pid, "syscall"));
  long number = -1;
  fields >> number;  // "running" reads as nothing
  return number;
}

std::vector<pid_t> children_of(pid_t pid) {
  std::vector<pid_t> children;
  std::error_code error;
  // Given an error_code, a /proc that cannot be opened yields an empty list, not an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename();
    // Only all-digit names are processes; "self" would make stol throw.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto child = static_cast<pid_t>(std::stol(name));
    if (parent_of(child) == pid) children.push_back(child);
  }
  return children;
}

bool poll_until(const std::function<bool()>& ready) {
  const auto start = std::chrono::steady_clock::now();
  const auto limit = std::chrono::duration<double>(harness::deadline_seconds);
  // The condition is tested before the clock, so one that already holds succeeds.
  while (!ready()) {
    if (std::chrono::steady_clock::now() - start > limit) return false;
    ::poll(nullptr, 0, 1);
  }
  return true;
}

}  // namespace mudfangs::e2e
