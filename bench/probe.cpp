/*
 * Starts a program in a fresh home folder, on a pseudo-terminal or with a pipe as its input, and
 * measures its time, memory and saved games from outside. On the terminal one poll routine takes
 * in both the program's output and the shim's reports, and the waiting methods loop over it until
 * their condition holds. Byte counts tie the two streams together, since they can arrive in either
 * order. Each run ends with one reaping of the child, after which its process number must not be
 * used again. Saves are counted through inotify on the state folder, which must be watched before
 * the program starts.
 */
#include "probe.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "platform/file_store.hpp"
#include "support/proc.hpp"
#include "support/pty_session.hpp"

namespace mudfangs::bench {
namespace {

// Where the io shim is told to report.
constexpr int shim_reports_fd = 3;

// The message is taken from errno, so call it straight after the call that failed.
[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// The command as the harness starts it: found on PATH, HOME and XDG_STATE_HOME in the run's own
// folder.
harness::Launch launch_of(const std::vector<std::string>& command) {
  // An empty command throws from at(0) before the arguments are formed.
  return {.program = command.at(0), .args = {command.begin() + 1, command.end()}};
}

// Blocks until the child ends, so the wall time runs up to that moment. The saves stay at -1 for
// the caller to fill in.
Usage reap(pid_t pid, double started) {
  Usage usage;
  int status = 0;
  rusage used{};
  ::wait4(pid, &status, 0, &used);
  usage.wall_seconds = seconds_now() - started;
  // A signal is reported the way a shell does it: SIGKILL, number 9, gives 137.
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

// The lock a game leaves in its state folder, there from its first start on.
void leave_lock(const std::string& home) {
  // Opened without O_TRUNC, so a lock that is already there keeps its contents. The folder must
  // exist by now.
  const int fd = ::open((state_folder_in(home) + "/" + std::string(lock_file_name)).c_str(),
                        O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) fail("make the lock");
  ::close(fd);
}

// True when the program sleeps, as it does while it waits for input.
bool sleeping(pid_t pid) {
  return harness::state_of(pid) == 'S';
}

}  // namespace

std::string state_folder_in(const std::string& home) {
  std::string reason;
  return state_folder(home.c_str(), home.c_str(), reason);
}

SaveWatch::SaveWatch(const std::string& home) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  const std::string folder = state_folder_in(home);
  ::mkdir(folder.c_str(), 0700);
  // A file renamed into the folder raises this event, while plain writes to a file there do not.
  // If the watch cannot be set, fd_ goes back to -1 and saves() reports that.
  if (fd_ >= 0 && ::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO) < 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

SaveWatch::~SaveWatch() {
  if (fd_ >= 0) ::close(fd_);
}

long SaveWatch::saves() {
  if (fd_ < 0) return -1;
  alignas(inotify_event) char buffer[4096];
  // The descriptor does not block, so the loop ends when no event is left. The total is kept in
  // saves_, and a later call adds to it.
  for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
    for (ssize_t at = 0; at < n;) {
      inotify_event event{};
      // Copied out to read the fixed part of the record; the name follows it directly. The next
      // record starts after the header and event.len bytes, which include the padding of the name.
      std::memcpy(&event, buffer + at, sizeof event);
      const char* name = buffer + at + sizeof event;
      if (event.len > 0 && save_file_name == name) ++saves_;
      at += static_cast<ssize_t>(sizeof event + event.len);
    }
  }
  return saves_;
}

double seconds_now() {
  timespec now{};
  // The monotonic clock is common to all processes, so a time taken in the child can be compared
  // with one taken here.
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

ProbedPty::ProbedPty(const std::vector<std::string>& command, bool played_before)
    : ProbedPty(launch_of(command), false, played_before) {}

ProbedPty::ProbedPty(const harness::Launch& launch, bool keep_output, bool played_before)
    : keep_output_(keep_output) {
  // watch_ is a member and has been built before this body runs, so its constructor has already
  // tried to make the folder.
  if (played_before) leave_lock(home_.path());
  started_ = seconds_now();
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  termios modes{};
  // Starts from raw modes and turns back on what is needed: input by lines, with a carriage return
  // ending a line, and output whose newlines arrive as carriage return and newline.
  cfmakeraw(&modes);
  modes.c_lflag |= ICANON | ISIG;  // lines as a shell would hand them over, without echo
  modes.c_iflag |= ICRNL;
  modes.c_oflag |= OPOST | ONLCR;
  modes.c_cc[VEOF] = 4;
  modes.c_cc[VINTR] = 3;
  int slave = -1;
  if (::openpty(&master_, &slave, nullptr, &modes, &size) != 0) fail("openpty");
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  // Without a shim both ends stay at -1, which poll skips and the later closes test for.
  int reports[2] = {-1, -1};
  if (!launch.io_shim.empty() && ::pipe2(reports, O_CLOEXEC) != 0) fail("pipe");
  harness::Launch child = launch;
  if (!launch.io_shim.empty()) {
    child.io_shim.clear();
    child.env.emplace_back("LD_PRELOAD", launch.io_shim);
    child.env.emplace_back("MUDFANGS_EVENTS_FD", std::to_string(shim_reports_fd));
  }
  // The mapping must be shared: after the fork, a plain variable would be changed in the child's
  // copy alone.
  void* shared =
      ::mmap(nullptr, sizeof(double), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) fail("mmap");
  // Holds the parent's start time until the child writes its own, so exec_started() has a value
  // from the beginning.
  exec_stamp_ = static_cast<double*>(shared);
  *exec_stamp_ = started_;
  // Runs in the child before the exec, with its values captured by copy. The flag is cleared
  // explicitly because dup2 onto the same number does nothing and would leave close-on-exec set.
  // The stamp comes last, so that the terminal setup is not counted.
  child.in_child = [slave, to = reports[1], stamp = exec_stamp_] {
    if (::login_tty(slave) != 0) std::_Exit(127);
    // Left open across the exec, for the shim.
    if (to >= 0 && (::dup2(to, shim_reports_fd) < 0 || ::fcntl(shim_reports_fd, F_SETFD, 0) < 0))
      std::_Exit(127);
    *stamp = seconds_now();
  };
  pid_ = harness::start_child(child, home_.path());
  ::close(slave);
  // With the parent's write end open, the reports would never come to an end after the program has
  // gone.
  if (reports[1] >= 0) ::close(reports[1]);
  events_ = reports[0];
}

ProbedPty::~ProbedPty() {
  // The program goes first: home_ is removed after this body, and nothing should still be writing
  // there.
  kill();
  if (exec_stamp_ != nullptr) ::munmap(exec_stamp_, sizeof(double));
  for (int fd : {master_, events_}) {
    if (fd >= 0) ::close(fd);
  }
}

// Writes without reading any output, so it suits short input; type_ahead serves input that may
// fill the pty.
void ProbedPty::type(const std::string& bytes) const {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("write to the pty");
    done += static_cast<std::size_t>(n);
  }
}

// One poll over both descriptors, with a negative one ignored. Hang-ups are read as well, because
// output may still be buffered and the end shows itself in the read.
int ProbedPty::pump(int timeout_ms, bool writable) {
  std::array<pollfd, 2> fds{
      {{output_ended_ ? -1 : master_, static_cast<short>(POLLIN | (writable ? POLLOUT : 0)), 0},
       {events_, POLLIN, 0}}};
  const int polled = ::poll(fds.data(), fds.size(), timeout_ms);
  if (polled <= 0) return 0;
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    char buffer[65536];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
      last_arrival_ = seconds_now();
      received_ += static_cast<std::size_t>(n);
      seen_.append(buffer, static_cast<std::size_t>(n));
      // Only the end matters; keep what a marker could span.
      if (seen_.size() > 65536) seen_.erase(0, seen_.size() - 4096);
      if (keep_output_) output_.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      output_ended_ = true;  // EIO: the program has closed its side
    }
  }
  if (fds[1].revents & (POLLIN | POLLHUP)) {
    char buffer[4096];
    const ssize_t n = ::read(events_, buffer, sizeof buffer);
    if (n > 0) {
      last_report_ = seconds_now();
      reports_.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      ::close(events_);
      // next_wait and finish take the -1 as the sign that no more reports will come.
      events_ = -1;
    }
  }
  return fds[0].revents & POLLOUT ? 2 : 1;
}

bool ProbedPty::wait_for(const std::string& tail, bool anywhere, int timeout_ms) {
  const double deadline = seconds_now() + timeout_ms / 1e3;
  for (;;) {
    // Tested before any reading, because the text may have come in during an earlier call. A match
    // clears seen_, including whatever followed the marker; a failure keeps it.
    if (anywhere ? seen_.find(tail) != std::string::npos
                 : seen_.size() >= tail.size() &&
                       seen_.compare(seen_.size() - tail.size(), tail.size(), tail) == 0) {
      seen_.clear();
      return true;
    }
    if (output_ended_) return false;
    // Worked out anew each round, so output that trickles in does not extend the deadline.
    const int left = static_cast<int>((deadline - seconds_now()) * 1e3);
    if (left <= 0) return false;
    pump(left);
  }
}

bool ProbedPty::wait_for_quiet(int quiet_ms) {
  while (!output_ended_) {
    // Each arrival starts the quiet period again, and a report from the shim counts as one.
    if (pump(quiet_ms) == 0) {
      seen_.clear();
      return true;
    }
  }
  return false;
}

void ProbedPty::type_ahead(const std::string& bytes) {
  // Non-blocking, because a blocking write of a long rest could stall while the program itself
  // waits for its output to be read. The old flags are put back after the last byte.
  const int flags = ::fcntl(master_, F_GETFL);
  ::fcntl(master_, F_SETFL, flags | O_NONBLOCK);
  const double deadline = seconds_now() + harness::deadline_seconds;
  for (std::size_t done = 0; done < bytes.size();) {
    if (output_ended_) throw std::runtime_error("the program ended before it read all typed");
    if (seconds_now() > deadline) throw std::runtime_error("the program stopped reading");
    // The short wait lets the two checks above run often even when the pty takes nothing.
    if (pump(20, true) != 2) continue;
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) done += static_cast<std::size_t>(n);
    if (n < 0 && errno != EINTR && errno != EAGAIN) fail("write to the pty");
  }
  ::fcntl(master_, F_SETFL, flags);
}

// Takes one report per call and then reads until the output it speaks of is in. Further reports
// stay in reports_ for the next calls.
std::optional<ProbedPty::Waited> ProbedPty::next_wait() {
  std::optional<std::size_t> expected;
  double reported = 0;
  const double deadline = seconds_now() + harness::deadline_seconds;
  for (;;) {
    const std::size_t end = reports_.find('\n');
    if (!expected && end != std::string::npos) {
      // "writes bytes": the bytes written to the terminal since the last wait.
      const char* bytes = std::strchr(reports_.c_str(), ' ');
      // The report counts from the wait before, while received_ counts from the start, so the
      // reports are added up. After "3 120" and "2 40" the second wait is complete at 160 bytes
      // received.
      reported_ += bytes ? std::strtoul(bytes, nullptr, 10) : 0;
      reports_.erase(0, end + 1);
      expected = reported_;
      reported = last_report_;
    }
    if (expected && received_ >= *expected) return Waited{last_arrival_, reported};
    if (!expected && events_ < 0) return std::nullopt;
    if (expected && output_ended_) throw std::runtime_error("the program's output went missing");
    const int left = static_cast<int>((deadline - seconds_now()) * 1e3);
    if (left <= 0) throw std::runtime_error("the program did not come back to its keyboard");
    pump(left);
  }
}

// Output is read to its end before the reaping, since a program blocked on a full pty would not
// exit.
Usage ProbedPty::finish() {
  // A program that falls silent for so long without ending is stuck: it is ended here.
  if (wait_for_quiet(60000)) ::kill(pid_, SIGKILL);
  while (events_ >= 0) pump(1000);  // the shim's last reports, for next_wait to find none left
  reaped_ = true;
  Usage usage = reap(pid_, started_);
  usage.saves = watch_.saves();
  return usage;
}

Usage ProbedPty::stop() {
  // Must be read before the kill, as the figure in /proc goes away with the process. It then
  // replaces the one from wait4.
  const long peak = own_peak_rss_kib(pid_);
  ::kill(pid_, SIGKILL);
  reaped_ = true;
  Usage usage = reap(pid_, started_);
  usage.peak_rss_kib = peak;
  usage.saves = watch_.saves();
  return usage;
}

void ProbedPty::kill() {
  // After a reaping the number may belong to another process, so reaped_ guards the signal. This
  // also makes a second call harmless.
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    reaped_ = true;
  }
}

Usage probe_piped(const std::vector<std::string>& command, const std::string& input,
                  const std::string& output) {
  const test::TempFolder home;
  SaveWatch watch(home.path());
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) fail("pipe");
  const double started = seconds_now();
  harness::Launch launch = launch_of(command);
  // The child closes both pipe ends after the dup2: if it kept the write end, its own input would
  // never end.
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
  // Set after the start, because an ignored signal stays ignored across an exec and the program
  // would inherit it. With it ignored, a write to a program that has ended returns an error here
  // instead of ending this process.
  const auto old_pipe = std::signal(SIGPIPE, SIG_IGN);
  for (std::size_t done = 0; done < input.size();) {
    const ssize_t n = ::write(pipe_fds[1], input.data() + done, input.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;  // it stopped reading: it has ended
    done += static_cast<std::size_t>(n);
  }
  // Everything is in; wait until it has all been read and the program sleeps in its next read.
  long peak = 0;
  // Wants three checks in a row with an empty pipe and a sleeping program, as a single one may
  // catch a brief sleep over something else. The peak is read on each round while the input is
  // held open and the program still lives.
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
  // When no peak could be read, the figure from wait4 stands.
  if (peak > 0) usage.peak_rss_kib = peak;
  usage.saves = watch.saves();
  return usage;
}

}  // namespace mudfangs::bench
