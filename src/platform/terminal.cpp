#include "platform/terminal.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace mudfangs {
namespace {

// What the signal handlers need, set up before any handler is installed. The handlers only write
// the precomputed restore text and reset termios, both async-signal-safe.
int g_tty_fd = -1;  // the terminal the game draws on, when its output is one
int g_out_fd = -1;
bool g_have_termios = false;
termios g_original{};
termios g_raw{};
volatile std::sig_atomic_t g_active = 0;  // the terminal is in the game's modes
volatile std::sig_atomic_t g_resumed = 0;
volatile std::sig_atomic_t g_resized = 0;
// The mask while waiting for input: the one the game was started with. Outside the wait, resizes
// and resumes are held back, so none can slip in between a look at the flags and the wait.
sigset_t g_wait_mask{};

// Two restore texts, so the one a handler may be reading is never the one being rewritten.
constexpr std::size_t restore_capacity = 64;
char g_restore[2][restore_capacity];
volatile std::sig_atomic_t g_restore_length[2] = {0, 0};
volatile std::sig_atomic_t g_restore_index = 0;

// Interrupted by a signal (a stop and a resume among them), a change of modes is simply made
// again.
bool set_modes(const termios& modes) {
  while (tcsetattr(g_tty_fd, TCSADRAIN, &modes) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

void restore_now() {
  const int saved_errno = errno;
  const int index = g_restore_index;
  write_all(g_out_fd, {g_restore[index], static_cast<std::size_t>(g_restore_length[index])});
  if (g_have_termios) set_modes(g_original);
  errno = saved_errno;
}

void restore_once() {
  if (!g_active) return;
  g_active = 0;
  restore_now();
}

void install(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked wait returns so that the loop can catch up
  sigaction(signal_number, &action, nullptr);
}

// Ends the process by this signal's default action, as if the game had never caught it.
void die_by(int signal_number) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  sigset_t only{};
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  raise(signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);  // delivered here
}

void on_fatal_signal(int signal_number) {
  restore_once();
  die_by(signal_number);
}

// Ctrl-Z, or a stop for touching the terminal from the background: the terminal is handed back
// first, and the loop takes it again once the game is in the foreground.
void on_stop(int signal_number) {
  const int saved_errno = errno;
  restore_once();
  die_by(signal_number);  // stops here until the shell's fg or bg
  install(signal_number, on_stop);
  g_resumed = 1;
  errno = saved_errno;
}

void on_continue(int) {
  g_resumed = 1;
}

void on_resize(int) {
  g_resized = 1;
}

void restore_at_exit() {
  restore_once();
}

bool ignored_at_start(int signal_number) {
  struct sigaction action {};
  return sigaction(signal_number, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

// Every signal that can be caught and whose default action ends the process. SIGPIPE is not
// among them: the game ignores it and reports the failed write instead.
void install_fatal_handlers() {
  constexpr int fixed[] = {
      SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1,
      SIGSEGV,   SIGUSR2, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGPOLL
      SIGPOLL,
#endif
#ifdef SIGSTKFLT
      SIGSTKFLT,
#endif
#ifdef SIGPWR
      SIGPWR,
#endif
  };
  for (int signal_number : fixed) {
    if (!ignored_at_start(signal_number)) install(signal_number, on_fatal_signal);
  }
#ifdef SIGRTMIN
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    if (!ignored_at_start(signal_number)) install(signal_number, on_fatal_signal);
  }
#endif
}

void register_handlers() {
  std::atexit(restore_at_exit);
  install_fatal_handlers();
  for (int signal_number : {SIGTSTP, SIGTTIN, SIGTTOU}) {
    if (!ignored_at_start(signal_number)) install(signal_number, on_stop);
  }
  install(SIGCONT, on_continue);
  install(SIGWINCH, on_resize);
  std::signal(SIGPIPE, SIG_IGN);
  sigset_t held{};
  sigemptyset(&held);
  sigaddset(&held, SIGCONT);
  sigaddset(&held, SIGWINCH);
  sigprocmask(SIG_BLOCK, &held, &g_wait_mask);
  sigdelset(&g_wait_mask, SIGCONT);
  sigdelset(&g_wait_mask, SIGWINCH);
}

bool in_foreground() {
  return g_tty_fd < 0 || tcgetpgrp(g_tty_fd) == getpgrp();
}

bool take(volatile std::sig_atomic_t& flag) {
  if (!flag) return false;
  flag = 0;
  return true;
}

}  // namespace

std::string size_message(int cols, int rows) {
  char first[128];
  std::snprintf(first, sizeof first,
                "The game needs at least %d columns by %d rows; this window has %d by %d.",
                screen_cols, screen_rows, cols, rows);
  const std::string_view paragraphs[] = {first, "Please make it larger."};
  const auto width = static_cast<std::size_t>(std::max(cols, 1));
  std::string out;
  std::size_t line = 0;  // the length of the line being filled
  for (std::string_view paragraph : paragraphs) {
    if (!out.empty()) out += "\r\n";
    line = 0;
    while (!paragraph.empty()) {
      const std::size_t end = paragraph.find(' ');
      std::string_view word = paragraph.substr(0, end);
      paragraph.remove_prefix(end == std::string_view::npos ? paragraph.size() : end + 1);
      if (line > 0 && line + 1 + word.size() > width) {
        out += "\r\n";
        line = 0;
      }
      if (line > 0) {
        out += ' ';
        ++line;
      }
      while (word.size() > width - line) {  // a word wider than the window alone
        out += word.substr(0, width - line);
        word.remove_prefix(width - line);
        out += "\r\n";
        line = 0;
      }
      out += word;
      line += word.size();
    }
  }
  return out;
}

Terminal::Terminal(int in_fd, int out_fd, bool colours)
    : in_fd_(in_fd), out_fd_(out_fd), encoder_(*this, colours) {}

Terminal::~Terminal() {
  finish();
}

void Terminal::start(const Screen& screen) {
  screen_ = &screen;
  g_out_fd = out_fd_;
  g_tty_fd = isatty(out_fd_) ? out_fd_ : -1;
  g_have_termios = g_tty_fd >= 0 && tcgetattr(g_tty_fd, &g_original) == 0;
  if (g_have_termios) {
    g_raw = g_original;
    g_raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
    g_raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    g_raw.c_cflag |= CS8;
    g_raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);  // ISIG stays: Ctrl-C, Ctrl-Z
    g_raw.c_cc[VMIN] = 1;
    g_raw.c_cc[VTIME] = 0;
  }
  prepare_restore();
  g_active = 1;
  static const bool registered = [] {
    register_handlers();
    return true;
  }();
  (void)registered;
  // TCSADRAIN, not TCSAFLUSH: lines typed before the game started are kept for it.
  if (g_have_termios) set_modes(g_raw);
  fit_window(true);
}

void Terminal::finish() noexcept {
  if (!g_active) return;
  try {
    flush();
    // Written here rather than by the signal-safe restore, so that a terminal gone by now counts
    // as the failed write it is.
    const int index = g_restore_index;
    send({g_restore[index], static_cast<std::size_t>(g_restore_length[index])});
  } catch (const IoFailure&) {  // kept in failure_
  }
  g_active = 0;
  if (g_have_termios) set_modes(g_original);
}

void Terminal::fail(const char* what, int error) {
  if (!failure_) failure_ = IoFailure{what, error};
  throw IoFailure(*failure_);
}

void Terminal::fit_window(bool at_start) {
  winsize size{};
  const bool known = g_tty_fd >= 0 && ioctl(g_tty_fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 &&
                     size.ws_row > 0;
  if (!known || (size.ws_col >= screen_cols && size.ws_row >= screen_rows)) {
    if (at_start) {
      encoder_.start_game_screen();
    } else {
      encoder_.redraw(*screen_);
    }
    return;
  }
  // Nothing of the game screen stays: growing back, the terminal would show fragments of it.
  encoder_.pause_drawing();
  encoder_.append_raw("\x1b[0m\x1b[r\x1b[H\x1b[2J");
  const std::string message = size_message(size.ws_col, size.ws_row);
  encoder_.append_raw(message);
  const auto lines = std::count(message.begin(), message.end(), '\n') + 1;
  if (lines < size.ws_row) encoder_.append_raw("\r\n");  // the cursor on a line of its own
}

bool Terminal::catch_up(bool resumed, bool resized) {
  if (resumed) {
    if (!in_foreground()) {
      // Run in the background (bg), the game can neither draw nor read: it stops as any job that
      // wants its terminal does, leaving that to the shell, and is resumed by fg. A shell's fg
      // of a job still running would resume nothing and tell the game nothing.
      raise(SIGTTOU);
      return false;
    }
    if (g_have_termios) set_modes(g_raw);
    g_active = 1;
  }
  if (resumed || resized) fit_window(false);
  return true;
}

void Terminal::prepare_restore() {
  const int next = g_restore_index ^ 1;
  if (!encoder_.drawing()) {
    // Only the size message is out, and the cursor already stands on a fresh line below it;
    // moving it, or resetting the scroll region (which homes it), would send it to the top.
    const int length = std::snprintf(g_restore[next], restore_capacity, "\x1b[0m");
    g_restore_length[next] = std::clamp(length, 0, static_cast<int>(restore_capacity) - 1);
    g_restore_index = next;
    return;
  }
  int row = screen_ ? std::max(screen_->last_used_row() + 1, screen_->row()) : 1;
  row = std::min(row, screen_rows);
  const int length =
      std::snprintf(g_restore[next], restore_capacity, "\x1b[0m\x1b[r\x1b[?25h\x1b[%d;1H", row);
  g_restore_length[next] = std::clamp(length, 0, static_cast<int>(restore_capacity) - 1);
  g_restore_index = next;
}

void Terminal::flush() {
  // The restore text first: a signal that comes as soon as the screen is out must find it ready.
  prepare_restore();
  if (screen_) encoder_.flush(*screen_);
}

void Terminal::send(std::string_view bytes) {
  if (output_failed_) return;  // the game is ending; nothing more can be shown
  if (!write_all(out_fd_, bytes)) {
    output_failed_ = true;
    fail("write standard output", errno);
  }
}

bool Terminal::wait_for_input() {
  // While the size message stands nothing is read: what is typed waits in the terminal for the
  // game screen to come back.
  pollfd input{in_fd_, POLLIN, 0};
  const bool reading = encoder_.drawing();
  const int ready = ::ppoll(reading ? &input : nullptr, reading ? 1 : 0, nullptr, &g_wait_mask);
  return ready > 0 || (ready < 0 && errno != EINTR && reading);
}

int Terminal::read_byte() {
  if (in_pos_ < in_len_) return static_cast<unsigned char>(in_[in_pos_++]);
  while (!input_ended_) {
    const bool resumed = take(g_resumed);
    const bool resized = take(g_resized);
    if (screen_ && !catch_up(resumed, resized)) continue;  // stopped meanwhile: look again
    flush();
    if (!wait_for_input()) continue;
    // Resumes may interrupt the read too: stopped inside it for reading from the background, the
    // game must not sleep on in it once fg has brought it back.
    sigset_t held{};
    sigprocmask(SIG_SETMASK, &g_wait_mask, &held);
    const ssize_t count = ::read(in_fd_, in_.data(), in_.size());
    const int read_errno = errno;
    sigprocmask(SIG_SETMASK, &held, nullptr);
    errno = read_errno;
    if (count > 0) {
      in_len_ = static_cast<std::size_t>(count);
      in_pos_ = 0;
      return static_cast<unsigned char>(in_[in_pos_++]);
    }
    if (count == 0) {
      input_ended_ = true;
    } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
      fail("read standard input", errno);
    }
  }
  return -1;
}

Key Terminal::next_key() {
  for (;;) {
    const int byte = read_byte();
    if (byte < 0) return {Key::Kind::end_of_input};
    const auto key = decoder_.feed(static_cast<unsigned char>(byte));
    if (!key) continue;
    if (key->kind == Key::Kind::end_of_input) {
      input_ended_ = true;  // Ctrl-D: nothing after it is read
      in_len_ = in_pos_ = 0;
    }
    return *key;
  }
}

}  // namespace mudfangs
