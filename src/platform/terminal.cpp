#include "platform/terminal.hpp"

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
int g_in_fd = -1;
int g_out_fd = -1;
bool g_have_termios = false;
termios g_original{};
termios g_raw{};
volatile std::sig_atomic_t g_active = 0;
volatile std::sig_atomic_t g_resumed = 0;

// Two restore texts, so the one a handler may be reading is never the one being rewritten.
constexpr std::size_t restore_capacity = 64;
char g_restore[2][restore_capacity];
volatile std::sig_atomic_t g_restore_length[2] = {0, 0};
volatile std::sig_atomic_t g_restore_index = 0;

void write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;  // the terminal is gone; nothing more can be shown
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void restore_now() {
  const int index = g_restore_index;
  write_all(g_out_fd, g_restore[index], static_cast<std::size_t>(g_restore_length[index]));
  if (g_have_termios) tcsetattr(g_in_fd, TCSADRAIN, &g_original);
}

void restore_once() {
  if (!g_active) return;
  g_active = 0;
  restore_now();
}

void on_fatal_signal(int signal_number) {
  restore_once();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);  // delivered with the default action once this handler returns
}

void install(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read returns so a resume can redraw
  sigaction(signal_number, &action, nullptr);
}

void on_stop(int) {
  const int saved_errno = errno;
  if (g_active) restore_now();
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t stop{};
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  std::raise(SIGTSTP);  // stops here until the shell's fg
  install(SIGTSTP, on_stop);
  g_resumed = 1;
  errno = saved_errno;
}

void on_continue(int) {
  g_resumed = 1;
}

void restore_at_exit() {
  restore_once();
}

}  // namespace

Terminal::Terminal(int in_fd, int out_fd, bool colours)
    : in_fd_(in_fd), out_fd_(out_fd), encoder_(*this, colours) {}

Terminal::~Terminal() {
  finish();
}

bool Terminal::start(const Screen& screen) {
  screen_ = &screen;
  g_in_fd = in_fd_;
  g_out_fd = out_fd_;
  g_have_termios = isatty(in_fd_) && tcgetattr(in_fd_, &g_original) == 0;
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
    std::atexit(restore_at_exit);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
      install(signal_number, on_fatal_signal);
    install(SIGTSTP, on_stop);
    install(SIGCONT, on_continue);
    std::signal(SIGPIPE, SIG_IGN);
    return true;
  }();
  (void)registered;
  // TCSADRAIN, not TCSAFLUSH: lines typed before the game started are kept for it.
  if (g_have_termios) tcsetattr(in_fd_, TCSADRAIN, &g_raw);
  if (!wait_for_size()) return false;
  encoder_.start_game_screen();
  return true;
}

void Terminal::finish() {
  if (!g_active) return;
  flush();
  restore_once();
}

bool Terminal::wait_for_size() {
  if (!g_have_termios || !isatty(out_fd_)) return true;
  for (;;) {
    winsize size{};
    if (ioctl(out_fd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return true;
    if (size.ws_col >= screen_cols && size.ws_row >= screen_rows) return true;
    char message[256];
    std::snprintf(message, sizeof message,
                  "\x1b[0m\r\nThis game needs a terminal of at least %d columns by %d rows; "
                  "this one has %d by %d.\r\nPlease make it larger, then press Enter.\r\n",
                  screen_cols, screen_rows, size.ws_col, size.ws_row);
    encoder_.append_raw(message);
    for (Key key = next_key(); key.kind != Key::Kind::enter; key = next_key()) {
      if (key.kind == Key::Kind::end_of_input) return false;
    }
  }
}

void Terminal::redraw() {
  if (g_have_termios) tcsetattr(in_fd_, TCSADRAIN, &g_raw);
  g_active = 1;
  // Still asking for a larger terminal: there is nothing to redraw.
  if (encoder_.drawing()) encoder_.redraw(*screen_);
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
  if (screen_) encoder_.flush(*screen_);
  prepare_restore();
}

void Terminal::send(std::string_view bytes) {
  write_all(out_fd_, bytes.data(), bytes.size());
}

int Terminal::read_byte() {
  if (in_pos_ < in_len_) return static_cast<unsigned char>(in_[in_pos_++]);
  while (!input_ended_) {
    if (g_resumed) {
      g_resumed = 0;
      if (screen_) redraw();
    }
    flush();
    const ssize_t count = ::read(in_fd_, in_.data(), in_.size());
    if (count > 0) {
      in_len_ = static_cast<std::size_t>(count);
      in_pos_ = 0;
      return static_cast<unsigned char>(in_[in_pos_++]);
    }
    if (count < 0 && errno == EINTR) continue;
    input_ended_ = true;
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
