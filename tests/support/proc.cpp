#include "support/proc.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace mudfangs::harness {
namespace {

// The fields of /proc/PID/stat after the command's name: the name stands between the first '('
// and the last ')' and may hold blanks and parentheses of its own.
std::istringstream stat_fields(pid_t pid) {
  const std::string text = read_proc(pid, "stat");
  const std::size_t end = text.rfind(')');
  return std::istringstream(end == std::string::npos ? std::string() : text.substr(end + 1));
}

}  // namespace

std::string read_proc(pid_t pid, const char* name) {
  const std::string path = "/proc/" + std::to_string(pid) + "/" + name;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::string text;
  if (fd < 0) return text;
  char buffer[1024];
  for (ssize_t count; (count = ::read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(fd);
  return text;
}

char state_of(pid_t pid) {
  std::istringstream fields = stat_fields(pid);
  char state = 0;
  fields >> state;
  return state;
}

pid_t parent_of(pid_t pid) {
  std::istringstream fields = stat_fields(pid);
  char state = 0;
  pid_t parent = -1;
  fields >> state >> parent;
  return parent;
}

long status_number(pid_t pid, std::string_view key) {
  // Each line is "Key:\tvalue"; the name's own line has its newlines escaped, so no name can
  // pass for another line.
  std::istringstream lines(read_proc(pid, "status"));
  for (std::string line; std::getline(lines, line);) {
    if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 &&
        line[key.size()] == ':') {
      return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    }
  }
  return 0;
}

}  // namespace mudfangs::harness
