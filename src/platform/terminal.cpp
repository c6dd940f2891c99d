#include "platform/terminal.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>

namespace mudfangs {
namespace {

// What the signal handlers share with the game, and nothing else. The handlers only write the
// restore text, without waiting, and put the modes back at once: both async-signal-safe, neither
// can block on a terminal whose reader stopped reading.
struct HandBack {
  int fd = -1;               // where the game draws, and the restore text goes
  bool has_modes = false;    // fd is a terminal whose modes the game changes: `modes` holds its own
  bool job_control = false;  // fd is the controlling terminal: only its foreground may touch it
  termios modes{};
  // Two restore texts, so that the one a handler may be reading is never the one being
  // rewritten; `index` names the one in force.
  static constexpr std::size_t capacity = 64;
  char text[2][capacity]{};
  volatile std::sig_atomic_t length[2] = {0, 0};
  volatile std::sig_atomic_t index = 0;
  // The terminal is in the game's modes: set only once they are in force, cleared by a handler's
  // hand-back or once finish() has put the modes back, so no handler hands it back twice.
  volatile std::sig_atomic_t active = 0;
  volatile std::sig_atomic_t resumed = 0;  // set by the handlers, taken by the read loop
  volatile std::sig_atomic_t resized = 0;
};

HandBack g_hand_back;

// Interrupted by a signal (a stop and a resume among them), a change of modes is simply made
// again.
bool set_modes(const termios& modes, int when) {
  while (tcsetattr(g_hand_back.fd, when, &modes) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Where the game stands on its terminal: in the foreground, behind another job, or on a terminal
// that is gone. An output that is not the controlling terminal has no other job to give way to.
// Async-signal-safe.
enum class Place { foreground, background, gone };
Place place() {
  if (!g_hand_back.job_control) return Place::foreground;
  const pid_t group = tcgetpgrp(g_hand_back.fd);
  if (group < 0) return Place::gone;
  return group == getpgrp() ? Place::foreground : Place::background;
}

// Another job is in the foreground. A terminal that is gone is nobody's: writing to it fails, and
// that failure is what the game reports.
bool someone_elses() {
  return place() == Place::background;
}

// Never blocks: a terminal that takes none of the text goes without it, and the modes are put
// back at once rather than after the output drains. A game that is no longer in the foreground
// leaves the terminal to whoever is.
void restore_now() {
  const int saved_errno = errno;
  if (!someone_elses()) {
    const int index = g_hand_back.index;
    write_without_waiting(g_hand_back.fd, {g_hand_back.text[index],
                                           static_cast<std::size_t>(g_hand_back.length[index])});
    if (g_hand_back.has_modes) set_modes(g_hand_back.modes, TCSANOW);
  }
  errno = saved_errno;
}

void restore_once() {
  if (!g_hand_back.active) return;
  g_hand_back.active = 0;
  restore_now();
}

void install(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  // Every other signal waits for the handler: one that came in the middle of a hand-back would
  // find it begun (active cleared) and die with the modes raw and the descriptor non-blocking.
  sigfillset(&action.sa_mask);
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
  g_hand_back.resumed = 1;
  errno = saved_errno;
}

void on_continue(int) {
  g_hand_back.resumed = 1;
}

void on_resize(int) {
  g_hand_back.resized = 1;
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
}

bool take(volatile std::sig_atomic_t& flag) {
  if (!flag) return false;
  flag = 0;
  return true;
}

// Modes with neither line editing nor echo are some program's raw mode (another copy of the game
// playing, or one that died without handing the terminal back), not the terminal's own: what
// goes back at the end is the line mode `stty sane` sets, with the terminal's special characters.
termios own_modes(termios modes) {
  if ((modes.c_lflag & (ICANON | ECHO)) != 0) return modes;
  modes.c_cflag |= CREAD;
  modes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | INLCR | IGNCR | IXOFF | IUCLC | IXANY | ISTRIP);
  modes.c_iflag |= BRKINT | ICRNL | IMAXBEL;
  modes.c_oflag &= ~static_cast<tcflag_t>(OLCUC | OCRNL | ONOCR | ONLRET | OFILL | OFDEL | NLDLY |
                                          CRDLY | TABDLY | BSDLY | VTDLY | FFDLY);
  modes.c_oflag |= OPOST | ONLCR;
  modes.c_lflag &=
      ~static_cast<tcflag_t>(ECHONL | NOFLSH | XCASE | TOSTOP | ECHOPRT | EXTPROC | FLUSHO);
  modes.c_lflag |= ISIG | ICANON | IEXTEN | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE;
  return modes;
}

termios raw_modes(termios modes) {
  modes.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_cflag |= CS8;
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);  // ISIG stays: Ctrl-C, Ctrl-Z
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

}  // namespace

std::string size_message(int cols, int rows) {
  std::string first;
  const auto number = [&first](int value) {
    char digits[16];
    first.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  };
  first += "The game needs at least ";
  number(screen_cols);
  first += " columns by ";
  number(screen_rows);
  first += " rows; this window has ";
  number(cols);
  first += " by ";
  number(rows);
  first += '.';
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
  g_hand_back.active = 0;
  g_hand_back.fd = out_fd_;
  g_hand_back.has_modes = false;
  g_hand_back.job_control = isatty(out_fd_) && tcgetpgrp(out_fd_) >= 0;
  modes_known_ = false;
  prepare_restore();
  static const bool registered = [] {
    register_handlers();
    return true;
  }();
  (void)registered;
  sigset_t held{};
  sigemptyset(&held);
  sigaddset(&held, SIGCONT);
  sigaddset(&held, SIGWINCH);
  sigprocmask(SIG_BLOCK, &held, &wait_mask_);
  sigdelset(&wait_mask_, SIGCONT);
  sigdelset(&wait_mask_, SIGWINCH);
  while (!take_terminal()) {
  }
  fit_window(true);
}

void Terminal::finish() noexcept {
  if (!g_hand_back.active) return;
  if (someone_elses()) {  // put in the background meanwhile: the terminal is not the game's
    g_hand_back.active = 0;
    return;
  }
  try {
    flush();
    // Written here rather than by the signal-safe restore, so that a terminal gone by now counts
    // as the failed write it is.
    const int index = g_hand_back.index;
    send({g_hand_back.text[index], static_cast<std::size_t>(g_hand_back.length[index])});
  } catch (const IoFailure&) {  // kept in failure_
  }
  // Active until the modes are back: a signal while the output drains must still restore them.
  if (g_hand_back.has_modes) set_modes(g_hand_back.modes, TCSADRAIN);
  g_hand_back.active = 0;
}

void Terminal::fail(const char* what, int error) {
  if (!failure_) failure_ = IoFailure{what, error};
  throw IoFailure(*failure_);
}

bool Terminal::take_terminal() {
  switch (place()) {
    case Place::gone:
      // The session lost its terminal (its shell died while the game was stopped): as lost as
      // a read that fails, and no stop can wait for it to come back.
      fail("use the terminal", errno);
    case Place::background:
      // The game can neither draw nor read: it stops as any job that wants its terminal does,
      // leaving that to the shell, and is resumed by fg. A shell's fg of a job still running
      // would resume nothing and tell the game nothing. Where the stop cannot happen (ignored,
      // or an orphaned job, whose stops the kernel drops) the game sleeps until a signal instead
      // of asking again at once.
      raise(SIGTTOU);
      wait_for_signal();
      return false;
    case Place::foreground:
      break;
  }
  if (!modes_known_) {
    modes_known_ = true;
    termios modes{};
    if (isatty(out_fd_) && tcgetattr(out_fd_, &modes) == 0) {
      g_hand_back.modes = own_modes(modes);
      raw_ = raw_modes(modes);
      g_hand_back.has_modes = true;
    }
  }
  // TCSADRAIN, not TCSAFLUSH: lines typed before the game started are kept for it.
  if (g_hand_back.has_modes) set_modes(raw_, TCSADRAIN);
  g_hand_back.active = 1;
  return true;
}

void Terminal::fit_window(bool at_start) {
  winsize size{};
  const bool known = ioctl(out_fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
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
  if (resumed && !take_terminal()) return false;
  if (resumed || resized) fit_window(false);
  return true;
}

void Terminal::prepare_restore() {
  // The row the cursor goes to, or 0 while only the size message is out: the cursor already
  // stands on a fresh line below it, and moving it, or resetting the scroll region (which homes
  // it), would send it to the top.
  int row = 0;
  if (encoder_.drawing()) {
    row = screen_ ? std::max(screen_->last_used_row() + 1, screen_->row()) : 1;
    row = std::min(row, screen_rows);
  }
  if (row == restore_row_) return;  // the text in force says this already
  restore_row_ = row;
  constexpr std::string_view modes_back = "\x1b[0m";
  constexpr std::string_view screen_back = "\x1b[0m\x1b[r\x1b[?25h\x1b[";
  constexpr std::string_view row_end = ";1H";
  static_assert(screen_back.size() + 2 + row_end.size() <= HandBack::capacity);
  const int next = g_hand_back.index ^ 1;
  char* const text = g_hand_back.text[next];
  char* end = text;
  if (row == 0) {
    end = std::copy(modes_back.begin(), modes_back.end(), end);
  } else {
    end = std::copy(screen_back.begin(), screen_back.end(), end);
    end = std::to_chars(end, text + HandBack::capacity, row).ptr;
    end = std::copy(row_end.begin(), row_end.end(), end);
  }
  g_hand_back.length[next] = static_cast<std::sig_atomic_t>(end - text);
  // The new text is whole before a handler can be sent to it.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_hand_back.index = next;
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
  const int ready = ::ppoll(reading ? &input : nullptr, reading ? 1 : 0, nullptr, &wait_mask_);
  return ready > 0 || (ready < 0 && errno != EINTR && reading);
}

void Terminal::wait_for_signal() const {
  ::ppoll(nullptr, 0, nullptr, &wait_mask_);
}

std::size_t Terminal::fill(char* buffer, std::size_t size) {
  for (;;) {
    const bool resumed = take(g_hand_back.resumed);
    const bool resized = take(g_hand_back.resized);
    if (screen_ && !catch_up(resumed, resized)) continue;  // stopped meanwhile: look again
    flush();
    if (!wait_for_input()) continue;
    // Resumes may interrupt the read too: stopped inside it for reading from the background, the
    // game must not sleep on in it once fg has brought it back.
    const ssize_t count = read_once(in_fd_, buffer, size, wait_mask_);
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR && errno != EAGAIN) fail("read standard input", errno);
  }
}

Key Terminal::next_key() {
  return keys_.next_key([this](char* buffer, std::size_t size) { return fill(buffer, size); });
}

}  // namespace mudfangs
