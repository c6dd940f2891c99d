/*
 * Drives a game on a pseudo-terminal of 25 rows by 80 columns and turns each line typed into a
 * step holding the raw output and the screen it leaves. Output goes through libvterm, so the
 * screen is what a terminal would show. A second pipe carries a report at each read of the
 * keyboard, whose byte count tells when the step's output is complete, with no guessing by pauses.
 * Two separate functions time a program up to a marker in its output and run one with a file as
 * its input.
 */
#include "pty_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace mudfangs::bench {
namespace {

constexpr int pty_rows = 25;
constexpr int pty_cols = 80;
// The environment passes the same number as the text "3", so the two must change together.
constexpr int events_fd_in_child = 3;
// A limit on each single wait for data, not on a whole step: a game that keeps writing may take
// longer.
constexpr int timeout_ms = 10000;

winsize game_size() {
  winsize size{};
  size.ws_row = pty_rows;
  size.ws_col = pty_cols;
  return size;
}

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// A write may take part of the text, so the rest is offered again until all of it is in.
void write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("write");
    done += static_cast<std::size_t>(n);
  }
}

// Reads what is there within the timeout; 0 at the end of the output, -1 on a timeout.
ssize_t read_some(int fd, char* buffer, std::size_t size, int wait_ms) {
  pollfd ready{fd, POLLIN, 0};
  for (;;) {
    const int polled = ::poll(&ready, 1, wait_ms);
    if (polled < 0 && errno == EINTR) continue;
    if (polled == 0) return -1;
    const ssize_t n = ::read(fd, buffer, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EIO) return 0;  // the pty's other side has closed
    if (n < 0) fail("read");
    return n;
  }
}

double now_seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

// Counts each row's text plus one for its line end, down to the cursor or the lowest row with text
// below it. With the cursor on row 3, rows of 5, 0 and 2 characters and nothing below, that is 6 +
// 1 + 3 = 10.
std::size_t ScreenText::visible_bytes() const {
  int last = cursor_row;
  for (int row = pty_rows; row > last; --row) {
    if (!rows[row - 1].empty()) {
      last = row;
      break;
    }
  }
  std::size_t bytes = 0;
  for (int row = 1; row <= last; ++row) bytes += rows[row - 1].size() + 1;
  return bytes;
}

// Looks at each row by itself, so a text that wraps onto the next row is not found.
bool ScreenText::contains(const std::string& text) const {
  for (const std::string& row : rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

// Returns once the game has come to its first read, with the output up to there in first_. The
// parent closes its copy of the pipe's write end, or the end of the game would not show as the end
// of the reports.
PtySession::PtySession(const std::string& game, const std::string& shim,
                       const std::string& fixed_time) {
  int events[2];
  if (::pipe2(events, O_CLOEXEC) != 0) fail("pipe");
  winsize size = game_size();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) fail("forkpty");
  if (pid_ == 0) {
    ::dup2(events[1], events_fd_in_child);  // dup2 clears close-on-exec on the copy
    ::setenv("LD_PRELOAD", shim.c_str(), 1);
    ::setenv("MUDFANGS_EVENTS_FD", "3", 1);
    ::setenv("TERM", "xterm", 1);
    if (!fixed_time.empty()) {
      ::setenv("MUDFANGS_FIXED_TIME", fixed_time.c_str(), 1);
      ::setenv("TZ", "UTC", 1);
    }
    ::execl(game.c_str(), game.c_str(), static_cast<char*>(nullptr));
    // Standard error is the pseudo-terminal here, so this message comes back as the child's
    // output.
    std::perror("exec");
    std::_Exit(127);
  }
  ::close(events[1]);
  events_ = events[0];
  vterm_ = vterm_new(pty_rows, pty_cols);
  vterm_set_utf8(vterm_, 1);
  vscreen_ = vterm_obtain_screen(vterm_);
  vterm_screen_reset(vscreen_, 1);
  if (!wait_for_read(first_)) throw std::runtime_error("the game ended before its first read");
}

PtySession::~PtySession() {
  if (pid_ > 0 && !ended_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (vterm_) vterm_free(vterm_);
  if (master_ >= 0) ::close(master_);
  if (events_ >= 0) ::close(events_);
}

// Keeps the bytes as they came and gives the same ones to the terminal, so the two must not be fed
// apart.
void PtySession::feed(const char* data, std::size_t size, Step& step) {
  step.output.append(data, size);
  vterm_input_write(vterm_, data, size);
}

void PtySession::snapshot() {
  for (int row = 0; row < pty_rows; ++row) {
    std::string text;
    for (int col = 0; col < pty_cols; ++col) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(vscreen_, VTermPos{row, col}, &cell);
      const uint32_t ch = cell.chars[0];
      // An empty cell counts as a space, and a character outside ASCII becomes one '?', which
      // keeps one byte per column.
      text += ch == 0 ? ' ' : (ch < 0x80 ? static_cast<char>(ch) : '?');
    }
    // For a row of spaces the search gives npos, and adding 1 wraps to 0, so the row becomes
    // empty. visible_bytes relies on this.
    text.erase(text.find_last_not_of(' ') + 1);
    screen_.rows[row] = std::move(text);
  }
  VTermPos cursor{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &cursor);
  // libvterm counts from 0, while ScreenText counts rows and columns from 1.
  screen_.cursor_row = cursor.row + 1;
  screen_.cursor_col = cursor.col + 1;
}

// Expects a step whose output is empty, as the reported bytes are compared with its size. Returns
// false when the game has ended, with the last output and screen in the step.
bool PtySession::wait_for_read(Step& step) {
  // The shim reports "writes bytes" as the game comes to each read of its keyboard.
  std::size_t line_end = 0;
  while ((line_end = pending_events_.find('\n')) == std::string::npos) {
    char buffer[256];
    const ssize_t n = read_some(events_, buffer, sizeof buffer, timeout_ms);
    if (n < 0) throw std::runtime_error("the game did not come back to its keyboard");
    if (n == 0) {
      // The game has ended: take the rest of its output.
      char out[4096];
      ssize_t got = 0;
      while ((got = read_some(master_, out, sizeof out, 200)) > 0) feed(out, got, step);
      snapshot();
      step.screen = screen_;
      ended_ = true;
      return false;
    }
    pending_events_.append(buffer, static_cast<std::size_t>(n));
  }
  unsigned long writes = 0;
  unsigned long bytes = 0;
  std::sscanf(pending_events_.c_str(), "%lu %lu", &writes, &bytes);
  pending_events_.erase(0, line_end + 1);
  step.writes = writes;
  // Asks for no more than what is missing: after "3 120" with 50 bytes in, at most 70. Anything
  // beyond belongs to the next step.
  while (step.output.size() < bytes) {
    char out[4096];
    const ssize_t n =
        read_some(master_, out, std::min(sizeof out, bytes - step.output.size()), timeout_ms);
    if (n <= 0) throw std::runtime_error("the game's output went missing");
    feed(out, static_cast<std::size_t>(n), step);
  }
  snapshot();
  step.screen = screen_;
  return true;
}

// The step is cleared first, so nothing of an earlier one remains. Once the game has ended it
// holds the line alone.
bool PtySession::type(const std::string& line, Step& step) {
  step = Step{};
  step.line = line;
  if (ended_) return false;
  write_all(master_, line + "\r");
  return wait_for_read(step);
}

// Reads the game to its end and then reaps it, which can be done once per session. The peak is
// wait4's figure for the child.
int PtySession::finish(long& peak_rss_kib) {
  if (!ended_) {
    Step rest;
    while (wait_for_read(rest)) {
      rest = Step{};
      write_all(master_, "\r");  // only to move a game that still waits along; not expected
    }
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid_, &status, 0, &usage);
  ended_ = true;
  peak_rss_kib = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

double time_to_output(const std::string& program, const std::string& marker,
                      const std::string& leave) {
  int master = -1;
  winsize size = game_size();
  // Taken before the fork, so the time covers the fork and the exec as well.
  const double start = now_seconds();
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) fail("forkpty");
  if (pid == 0) {
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  std::string seen;
  double elapsed = -1;
  while (elapsed < 0) {
    char buffer[4096];
    const ssize_t n = read_some(master, buffer, sizeof buffer, timeout_ms);
    if (n <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(n));
    // Searches all the output so far, since a marker may be split between two reads.
    if (seen.find(marker) != std::string::npos) elapsed = now_seconds() - start;
  }
  write_all(master, leave + "\r");
  // Reads on after the answer so that the program does not block on a full pty before it exits.
  // This is done even when the marker was not seen, and the error is raised after the child has
  // been reaped.
  char buffer[4096];
  while (read_some(master, buffer, sizeof buffer, timeout_ms) > 0) {
  }
  ::waitpid(pid, nullptr, 0);
  ::close(master);
  if (elapsed < 0) throw std::runtime_error(program + " never showed its first screen");
  return elapsed;
}

// The child gets the file itself as standard input, so no data passes through this process while
// the clock runs. Status 126 means that a file could not be opened, and 127 that the program could
// not be started.
PipeRun run_piped(const std::string& program, const std::string& input_file) {
  PipeRun run;
  const double start = now_seconds();
  const pid_t pid = ::fork();
  if (pid < 0) fail("fork");
  if (pid == 0) {
    const int in = ::open(input_file.c_str(), O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0) std::_Exit(126);
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  run.seconds = now_seconds() - start;
  run.peak_rss_kib = usage.ru_maxrss;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace mudfangs::bench
