#include "e2e/processes.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/pty_session.hpp"

namespace mudfangs::e2e {
namespace {

// Empty once the process is gone, which it may be halfway through the read.
std::string read_proc(pid_t pid, const char* name) {
  const std::string path = "/proc/" + std::to_string(pid) + "/" + name;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::string text;
  if (fd < 0) return text;
  char buffer[1024];
  for (ssize_t count; (count = read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(count));
  }
  close(fd);
  return text;
}

// The fields of /proc/PID/stat after the command's name, which may hold blanks and parentheses.
std::istringstream stat_fields(pid_t pid) {
  const std::string text = read_proc(pid, "stat");
  const std::size_t end = text.rfind(')');
  return std::istringstream(end == std::string::npos ? std::string() : text.substr(end + 1));
}

}  // namespace

char state_of(pid_t pid) {
  std::istringstream fields = stat_fields(pid);
  char state = 0;
  fields >> state;
  return state;
}

long sleeping_in(pid_t pid) {
  if (state_of(pid) != 'S') return -1;
  std::istringstream fields(read_proc(pid, "syscall"));
  long number = -1;
  fields >> number;  // "running" reads as nothing
  return number;
}

pid_t parent_of(pid_t pid) {
  std::istringstream fields = stat_fields(pid);
  char state = 0;
  pid_t parent = -1;
  fields >> state >> parent;
  return parent;
}

std::vector<pid_t> children_of(pid_t pid) {
  std::vector<pid_t> children;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto child = static_cast<pid_t>(std::stol(name));
    if (parent_of(child) == pid) children.push_back(child);
  }
  return children;
}

bool poll_until(const std::function<bool()>& ready) {
  const auto start = std::chrono::steady_clock::now();
  const auto limit = std::chrono::duration<double>(harness::deadline_seconds);
  while (!ready()) {
    if (std::chrono::steady_clock::now() - start > limit) return false;
    ::poll(nullptr, 0, 1);
  }
  return true;
}

}  // namespace mudfangs::e2e
