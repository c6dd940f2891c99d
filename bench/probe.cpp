#include "probe.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "support/proc.hpp"
#include "support/pty_session.hpp"

namespace mudfangs::bench {
namespace {

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// The command as the harness starts it: found on PATH, HOME and XDG_STATE_HOME in the run's own
// folder.
harness::Launch launch_of(const std::vector<std::string>& command) {
  return {.program = command.at(0), .args = {command.begin() + 1, command.end()}};
}

Usage reap(pid_t pid, double started) {
  Usage usage;
  int status = 0;
  rusage used{};
  ::wait4(pid, &status, 0, &used);
  usage.wall_seconds = seconds_now() - started;
  usage.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  usage.cpu_seconds = static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
                      static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
  usage.peak_rss_kib = used.ru_maxrss;
  return usage;
}

// The program's own peak resident memory so far, 0 when it cannot be read.
long own_peak_rss_kib(pid_t pid) {
  return harness::status_number(pid, "VmHWM");
}

// True when the program sleeps, as it does while it waits for input.
bool sleeping(pid_t pid) {
  return harness::state_of(pid) == 'S';
}

}  // namespace

double seconds_now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

ProbedPty::ProbedPty(const std::vector<std::string>& command) : started_(seconds_now()) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  termios modes{};
  cfmakeraw(&modes);
  modes.c_lflag |= ICANON | ISIG;  // lines as a shell would hand them over, without echo
  modes.c_iflag |= ICRNL;
  modes.c_oflag |= OPOST | ONLCR;
  modes.c_cc[VEOF] = 4;
  modes.c_cc[VINTR] = 3;
  int slave = -1;
  if (::openpty(&master_, &slave, nullptr, &modes, &size) != 0) fail("openpty");
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  harness::Launch launch = launch_of(command);
  launch.in_child = [slave] {
    if (::login_tty(slave) != 0) std::_Exit(127);
  };
  pid_ = harness::start_child(launch, home_.path());
  ::close(slave);
}

ProbedPty::~ProbedPty() {
  kill();
  if (master_ >= 0) ::close(master_);
}

void ProbedPty::type(const std::string& bytes) const {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("write to the pty");
    done += static_cast<std::size_t>(n);
  }
}

bool ProbedPty::wait_for(const std::string& tail, bool anywhere, int timeout_ms) {
  const double deadline = seconds_now() + timeout_ms / 1e3;
  for (;;) {
    if (anywhere ? seen_.find(tail) != std::string::npos
                 : seen_.size() >= tail.size() &&
                       seen_.compare(seen_.size() - tail.size(), tail.size(), tail) == 0) {
      seen_.clear();
      return true;
    }
    const int left = static_cast<int>((deadline - seconds_now()) * 1e3);
    if (left <= 0) return false;
    pollfd ready{master_, POLLIN, 0};
    const int polled = ::poll(&ready, 1, left);
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // EIO: the program has closed its side
    received_ += static_cast<std::size_t>(n);
    seen_.append(buffer, static_cast<std::size_t>(n));
    // Only the end matters; keep what a marker could span.
    if (seen_.size() > 65536) seen_.erase(0, seen_.size() - 4096);
  }
}

bool ProbedPty::wait_for_quiet(int quiet_ms) {
  for (;;) {
    pollfd ready{master_, POLLIN, 0};
    const int polled = ::poll(&ready, 1, quiet_ms);
    if (polled < 0 && errno == EINTR) continue;
    if (polled == 0) {
      seen_.clear();
      return true;
    }
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    received_ += static_cast<std::size_t>(n);
  }
}

Usage ProbedPty::finish() {
  // A program that falls silent for so long without ending is stuck: it is ended here.
  if (wait_for_quiet(60000)) ::kill(pid_, SIGKILL);
  reaped_ = true;
  return reap(pid_, started_);
}

Usage ProbedPty::stop() {
  const long peak = own_peak_rss_kib(pid_);
  ::kill(pid_, SIGKILL);
  reaped_ = true;
  Usage usage = reap(pid_, started_);
  usage.peak_rss_kib = peak;
  return usage;
}

void ProbedPty::kill() {
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    reaped_ = true;
  }
}

Usage probe_piped(const std::vector<std::string>& command, const std::string& input,
                  const std::string& output) {
  const test::TempFolder home;
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) fail("pipe");
  const double started = seconds_now();
  harness::Launch launch = launch_of(command);
  launch.in_child = [&] {
    const int out =
        ::open(output.empty() ? "/dev/null" : output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0) std::_Exit(126);
    ::dup2(pipe_fds[0], STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
  };
  const pid_t pid = harness::start_child(launch, home.path());
  ::close(pipe_fds[0]);
  const auto old_pipe = std::signal(SIGPIPE, SIG_IGN);
  for (std::size_t done = 0; done < input.size();) {
    const ssize_t n = ::write(pipe_fds[1], input.data() + done, input.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;  // it stopped reading: it has ended
    done += static_cast<std::size_t>(n);
  }
  // Everything is in; wait until it has all been read and the program sleeps in its next read.
  long peak = 0;
  for (int idle = 0; idle < 3;) {
    int left = 0;
    if (::ioctl(pipe_fds[1], FIONREAD, &left) != 0) break;
    idle = left == 0 && sleeping(pid) ? idle + 1 : 0;
    peak = own_peak_rss_kib(pid);
    if (peak == 0) break;  // already gone
    ::usleep(2000);
  }
  ::close(pipe_fds[1]);
  std::signal(SIGPIPE, old_pipe);
  Usage usage = reap(pid, started);
  if (peak > 0) usage.peak_rss_kib = peak;
  return usage;
}

}  // namespace mudfangs::bench
