#include "platform/terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>

// Flags outside POSIX that a sane line mode sets or clears, where the system has them; elsewhere
// they count as no flag at all.
#ifndef IUCLC
#define IUCLC 0
#endif
#ifndef IMAXBEL
#define IMAXBEL 0
#endif
#ifndef OLCUC
#define OLCUC 0
#endif
#ifndef OFILL
#define OFILL 0
#endif
#ifndef OFDEL
#define OFDEL 0
#endif
#ifndef NLDLY
#define NLDLY 0
#endif
#ifndef CRDLY
#define CRDLY 0
#endif
#ifndef TABDLY
#define TABDLY 0
#endif
#ifndef BSDLY
#define BSDLY 0
#endif
#ifndef VTDLY
#define VTDLY 0
#endif
#ifndef FFDLY
#define FFDLY 0
#endif
#ifndef XCASE
#define XCASE 0
#endif
#ifndef ECHOCTL
#define ECHOCTL 0
#endif
#ifndef ECHOKE
#define ECHOKE 0
#endif
#ifndef ECHOPRT
#define ECHOPRT 0
#endif
#ifndef EXTPROC
#define EXTPROC 0
#endif
#ifndef FLUSHO
#define FLUSHO 0
#endif

#include "platform/input_pending.hpp"
#include "platform/size_message.hpp"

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
  // The game's raw modes as the terminal holds them, and what another copy of the game, started
  // on them, hands back at its end: either in force means the modes are still the game's to hand
  // back. Anything else is someone else's doing (a first copy that ended meanwhile), left alone.
  termios raw{};
  termios raw_handed_back{};
  // Two restore texts, so that the one a handler may be reading is never the one being
  // rewritten; `index` names the one in force.
  static constexpr std::size_t capacity = 64;
  char text[2][capacity]{};
  volatile std::sig_atomic_t length[2] = {0, 0};
  volatile std::sig_atomic_t index = 0;
  // The terminal is in the game's modes: set together with them, with the fatal signals held
  // back, and cleared by a handler's hand-back or once finish() has put the modes back, so no
  // handler hands it back twice.
  volatile std::sig_atomic_t active = 0;
  volatile std::sig_atomic_t resumed = 0;  // set by the handlers, taken by the read loop
  volatile std::sig_atomic_t resized = 0;
  int wake_fd = -1;  // where the handlers leave a byte for poll(), without ppoll()
};

HandBack g_hand_back;

// The signals whose handlers end the game, as installed: held back while the raw modes and the
// flag that says they are in force change together.
sigset_t g_fatal_signals;

#ifndef MUDFANGS_HAVE_PPOLL
// Without ppoll() the wait cannot let signals in for exactly its own time, so every handler that
// leaves word in a flag also writes a byte to this pipe, which the wait watches: a signal that
// comes just before the wait wakes it as surely as one that comes during it.
int g_wake_read = -1;
#endif

void wake_the_wait() {
  if (g_hand_back.wake_fd < 0) return;
  const int saved_errno = errno;
  [[maybe_unused]] const ssize_t written = ::write(g_hand_back.wake_fd, "w", 1);  // full: awake
  errno = saved_errno;
}

// Interrupted by a signal (a stop and a resume among them), a change of modes is simply made
// again.
bool set_modes(const termios& modes, int when) {
  while (tcsetattr(g_hand_back.fd, when, &modes) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

// Puts the terminal's own modes back if the game's are still in force. Async-signal-safe.
void hand_the_modes_back(int when) {
  if (!g_hand_back.has_modes) return;
  termios now{};
  if (tcgetattr(g_hand_back.fd, &now) != 0) return;
  if (same_modes(now, g_hand_back.raw) || same_modes(now, g_hand_back.raw_handed_back)) {
    set_modes(g_hand_back.modes, when);
  }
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
    hand_the_modes_back(TCSANOW);
  }
  errno = saved_errno;
}

void restore_once() {
  if (!g_hand_back.active) return;
  g_hand_back.active = 0;
  restore_now();
}

// Every other signal waits for the handler: one that came in the middle of a hand-back would
// find it begun (active cleared) and die with the modes raw and the descriptor non-blocking. No
// SA_RESTART: a blocked wait returns so that the loop can catch up.
struct sigaction handled_by(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);
  action.sa_flags = 0;
  return action;
}

void install(int signal_number, void (*handler)(int)) {
  const struct sigaction action = handled_by(handler);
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
  wake_the_wait();
  errno = saved_errno;
}

void on_continue(int) {
  g_hand_back.resumed = 1;
  wake_the_wait();
}

void on_resize(int) {
  g_hand_back.resized = 1;
  wake_the_wait();
}

void restore_at_exit() {
  restore_once();
}

// The signals that end the process by default and that users, shells and the system send a
// game: hang-up, interrupt, quit and terminate, the faults and abort, the resource limits. They are
// caught before anything else, so that the terminal is handed back on them from the first moment.
// SIGPIPE is not among them: main ignores it and the failed write is reported instead.
constexpr int signals_caught_first[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGILL,  SIGTRAP, SIGABRT,
                                        SIGBUS, SIGFPE, SIGSEGV, SIGSYS,  SIGXCPU, SIGXFSZ};

// Every other signal that can be caught and whose default action ends the process. Nobody sends
// these while the first screen is being drawn, and catching them costs a call each: they are held
// back from the start (a signal sent meanwhile waits for its handler) and caught just before the
// game first waits.
constexpr int signals_caught_later[] = {
    SIGUSR1,   SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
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

// The later signals held back by the game itself (none the game was started with blocked), until
// their handlers are in; emptied once they are.
sigset_t g_held_until_caught;
bool g_all_caught = true;

template <typename Each>
void for_each_later_signal(Each&& each) {
  for (int signal_number : signals_caught_later) each(signal_number);
#ifdef SIGRTMIN
  for (int signal_number = SIGRTMIN, last = SIGRTMAX; signal_number <= last; ++signal_number) {
    each(signal_number);
  }
#endif
}

// One call per signal: the old action comes back from the same call that installs the handler,
// and a signal that was ignored at the start (nohup's hang-up) is put back to being ignored. The
// signal is held back meanwhile, so that it cannot reach a handler it should never have had; one
// that came pending is dropped with its return to SIG_IGN.
bool catch_unless_ignored(int signal_number, void (*handler)(int)) {
  const struct sigaction action = handled_by(handler);
  struct sigaction old {};
  if (sigaction(signal_number, &action, &old) != 0) return false;
  if (old.sa_handler != SIG_IGN) return true;
  sigaction(signal_number, &old, nullptr);
  return false;
}

// A signal that ends the game, caught so that the terminal is handed back first.
void catch_fatal(int signal_number) {
  if (catch_unless_ignored(signal_number, on_fatal_signal)) {
    sigaddset(&g_fatal_signals, signal_number);
  }
}

// Everything is held back while the handlers go in; the mask given back is the one in force
// afterwards: the one the game was started with, with the later signals held back and `held`.
sigset_t register_handlers([[maybe_unused]] int lowest_free_fd, const sigset_t& held) {
  sigset_t everything{};
  sigset_t before{};
  sigfillset(&everything);
  sigprocmask(SIG_BLOCK, &everything, &before);
  sigemptyset(&g_fatal_signals);
  for (int signal_number : signals_caught_first) catch_fatal(signal_number);
  for (int signal_number : {SIGTSTP, SIGTTIN, SIGTTOU})
    catch_unless_ignored(signal_number, on_stop);
  install(SIGCONT, on_continue);
  install(SIGWINCH, on_resize);
#ifndef MUDFANGS_HAVE_PPOLL
  // Above the standard descriptors and the game's own: with one of them closed at the start, the
  // pipe would take its number, and the game would read from it or draw into it.
  int ends[2] = {-1, -1};
  if (::pipe(ends) == 0) {
    for (int& fd : ends) {
      const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, lowest_free_fd);
      ::close(fd);
      fd = moved;
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    g_wake_read = ends[0];
    g_hand_back.wake_fd = ends[1];
  }
#endif
  std::atexit(restore_at_exit);
  sigemptyset(&g_held_until_caught);
  sigset_t after = before;
  for_each_later_signal([&](int signal_number) {
    if (sigismember(&before, signal_number) == 1) return;
    sigaddset(&g_held_until_caught, signal_number);
    sigaddset(&after, signal_number);
  });
  for (int signal_number : {SIGCONT, SIGWINCH}) {
    if (sigismember(&held, signal_number) == 1) sigaddset(&after, signal_number);
  }
  g_all_caught = false;
  sigprocmask(SIG_SETMASK, &after, nullptr);
  return after;
}

// The later signals' handlers, then those signals let in: one that came meanwhile is handled now.
void catch_the_rest() {
  g_all_caught = true;
  for_each_later_signal(catch_fatal);
  sigprocmask(SIG_UNBLOCK, &g_held_until_caught, nullptr);
  sigemptyset(&g_held_until_caught);
}

// std::atomic_signal_fence, without <atomic>: libstdc++'s needs glibc's GNU extensions, which
// the strict POSIX build (as on macOS and the BSDs) leaves out. A handler runs on the game's own
// thread, so keeping the compiler from moving writes across is all it takes.
void signal_fence() {
  __atomic_signal_fence(__ATOMIC_SEQ_CST);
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

Terminal::Terminal(int in_fd, int out_fd, bool colours)
    : in_fd_(in_fd), out_fd_(out_fd), encoder_(*this, colours) {}

Terminal::~Terminal() {
  finish();
}

void Terminal::start(const Screen& screen, const termios* output_modes) {
  screen_ = &screen;
  g_hand_back.active = 0;
  g_hand_back.fd = out_fd_;
  g_hand_back.has_modes = false;
  // One look at the output's modes: whether it is a terminal at all, and, when the game finds
  // itself in the foreground straight away, the modes it hands back.
  termios modes{};
  const bool terminal = output_modes != nullptr || tcgetattr(out_fd_, &modes) == 0;
  if (output_modes != nullptr) modes = *output_modes;
  g_hand_back.job_control = terminal && tcgetpgrp(out_fd_) >= 0;
  g_hand_back.raw = {};
  g_hand_back.raw_handed_back = {};
  modes_known_ = false;
  raw_known_ = false;
  prepare_restore();
  sigset_t held{};
  sigemptyset(&held);
#ifdef MUDFANGS_HAVE_PPOLL
  sigaddset(&held, SIGCONT);
  sigaddset(&held, SIGWINCH);
#endif
  static bool registered = false;
  sigset_t in_force{};
  if (!registered) {
    registered = true;
    in_force = register_handlers(std::max({STDERR_FILENO, in_fd_, out_fd_}) + 1, held);
  } else {
    sigprocmask(SIG_BLOCK, &held, &in_force);
  }
#ifdef MUDFANGS_HAVE_PPOLL
  // The wait lets in what the game was started with: neither what it holds back outside the
  // wait nor the later signals, which it holds back only until it catches them.
  wait_mask_ = in_force;
  sigdelset(&wait_mask_, SIGCONT);
  sigdelset(&wait_mask_, SIGWINCH);
  if (!g_all_caught) {
    for_each_later_signal([this](int signal_number) {
      if (sigismember(&g_held_until_caught, signal_number) == 1)
        sigdelset(&wait_mask_, signal_number);
    });
  }
#else
  (void)in_force;
#endif
  first_wait_done_ = false;
  if (!take_terminal(terminal ? &modes : nullptr)) {
    while (!take_terminal()) {
    }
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
  hand_the_modes_back(TCSADRAIN);
  g_hand_back.active = 0;
}

void Terminal::fail(const char* what, int error) {
  if (!failure_) failure_ = IoFailure{what, error};
  throw IoFailure(*failure_);
}

void Terminal::before_the_first_wait() {
  first_wait_done_ = true;
  if (!g_all_caught) catch_the_rest();
  read_without_blocking();
}

// In line in the read loop, for which it runs on every read.
[[gnu::always_inline]] inline bool Terminal::wait(Watch watch) {
  if (!first_wait_done_) [[unlikely]]
    before_the_first_wait();
  pollfd watched[2]{};
  nfds_t count = 0;
  if (watch == Watch::input) watched[count++] = {in_fd_, POLLIN, 0};
  if (watch == Watch::terminal) watched[count++] = {out_fd_, 0, 0};  // a hang-up comes unasked
#ifdef MUDFANGS_HAVE_PPOLL
  const int ready = ::ppoll(watched, count, nullptr, &wait_mask_);
#else
  if (g_wake_read >= 0) watched[count++] = {g_wake_read, POLLIN, 0};
  const int ready = ::poll(watched, count, -1);
  if (ready > 0 && g_wake_read >= 0 && watched[count - 1].revents != 0) {
    char bytes[64];
    while (::read(g_wake_read, bytes, sizeof bytes) > 0) {
    }
  }
#endif
  if (ready < 0) return errno != EINTR && watch == Watch::input;  // for the read to report
  return watch != Watch::nothing && watched[0].revents != 0;
}

bool Terminal::take_terminal(const termios* modes_now) {
  switch (place()) {
    case Place::gone:
      // The session lost its terminal (its shell died while the game was stopped): as lost as
      // a read that fails, and no stop can wait for it to come back.
      fail("use the terminal", errno);
    case Place::background:
      ask_for_the_terminal();
      return false;
    case Place::foreground:
      break;
  }
  if (!modes_known_) {
    modes_known_ = true;
    termios modes{};
    if (modes_now != nullptr || tcgetattr(out_fd_, &modes) == 0) {
      if (modes_now != nullptr) modes = *modes_now;
      g_hand_back.modes = own_modes(modes);
      raw_ = raw_modes(modes);
      g_hand_back.has_modes = true;
    }
  }
  enter_raw_mode();
  return true;
}

void Terminal::ask_for_the_terminal() {
  // The game can neither draw nor read: it asks for its terminal as any job does, by changing
  // its modes (to what they are), which stops it (SIGTTOU) until fg; a shell's fg of a job still
  // running would resume nothing and tell the game nothing. An orphaned job, whose stops the
  // kernel drops and which no shell will ever bring back, is refused with EIO: the terminal will
  // never be the game's again. Where SIGTTOU is ignored the change is made and nothing stops:
  // the game sleeps until a signal (fg's SIGCONT) rather than asking again at once.
  termios now{};
  if (tcgetattr(out_fd_, &now) != 0) fail("use the terminal", errno);
  if (tcsetattr(out_fd_, TCSANOW, &now) == 0) {
    wait(Watch::nothing);
  } else if (errno != EINTR) {  // EINTR: stopped, and resumed
    fail("use the terminal", errno);
  }
}

void Terminal::enter_raw_mode() {
  if (!g_hand_back.has_modes) {
    g_hand_back.active = 1;
    return;
  }
  // Drained first, as TCSADRAIN would, while a signal may still end the game at once (the
  // terminal may have stopped taking output); lines typed before the game started stay for it.
  // The change itself and the flag that says it is in force are made with the fatal signals held
  // back, so that none can end the game between them with the terminal left raw.
  while (tcdrain(out_fd_) != 0 && errno == EINTR) {
  }
  sigset_t before{};
  sigprocmask(SIG_BLOCK, &g_fatal_signals, &before);
  if (set_modes(raw_, TCSANOW) && !raw_known_ && !g_hand_back.active) {
    // As the terminal holds them, which need not be bit for bit what was asked. Written once,
    // while the flag is still clear, so no handler compares with it half-written.
    raw_known_ = tcgetattr(out_fd_, &g_hand_back.raw) == 0;
    g_hand_back.raw_handed_back = own_modes(g_hand_back.raw);
  }
  g_hand_back.active = 1;
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void Terminal::read_without_blocking() {
  // The terminal's open file is shared with the shell, so its O_NONBLOCK is not the game's to
  // set; a file of the game's own on the same terminal is. Standard input becomes that file.
  nonblocking_input_ = false;
  if (!isatty(in_fd_)) return;
  constexpr int flags = O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  int fd = -1;
  if (tcgetsid(in_fd_) == getsid(0)) {
    fd = ::open("/dev/tty", flags);  // the controlling terminal, whoever owns its device file
  } else {
    char name[256];
    struct stat wanted {};
    struct stat opened {};
    if (ttyname_r(in_fd_, name, sizeof name) == 0 && fstat(in_fd_, &wanted) == 0) {
      fd = ::open(name, flags);
      if (fd >= 0 && (fstat(fd, &opened) != 0 || opened.st_rdev != wanted.st_rdev)) {
        ::close(fd);
        fd = -1;
      }
    }
  }
  if (fd < 0) return;  // the blocking read below, as for a pipe
  nonblocking_input_ = ::dup2(fd, in_fd_) == in_fd_;
  ::close(fd);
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
  const std::string message = size_message(size.ws_col, size.ws_row, "\r\n");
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
  if (row != restore_row_) write_restore(row);  // else the text in force says this already
}

void Terminal::write_restore(int row) {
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
  signal_fence();
  g_hand_back.index = next;
}

void Terminal::flush() {
  // The restore text first: a signal that comes as soon as the screen is out must find it ready.
  prepare_restore();
  if (screen_ == nullptr) return;
  const std::string_view bytes = encoder_.take(*screen_);
  if (!bytes.empty()) send(bytes);
}

void Terminal::send(std::string_view bytes) {
  if (output_failed_) return;  // the game is ending; nothing more can be shown
  if (!write_all_in_line(out_fd_, bytes)) {
    output_failed_ = true;
    fail("write standard output", errno);
  }
}

std::ptrdiff_t Terminal::read_input(char* buffer, std::size_t size) {
  if (nonblocking_input_) {
    const ssize_t count = ::read(in_fd_, buffer, size);
    if (count < 0 && errno == EWOULDBLOCK) errno = EAGAIN;
    return count;
  }
#ifdef MUDFANGS_HAVE_PPOLL
  // A pipe's read may block (another reader took what the wait saw): resizes and resumes must
  // be let in to interrupt it, as in the wait.
  return read_once(in_fd_, buffer, size, wait_mask_);
#else
  return ::read(in_fd_, buffer, size);
#endif
}

std::size_t Terminal::fill(char* buffer, std::size_t size) {
  for (;;) {
    // Looked at after every wake-up and before every wait: a stop, a resume or a resize that
    // came anywhere since is caught up with here.
    const bool resumed = take(g_hand_back.resumed);
    const bool resized = take(g_hand_back.resized);
    if (screen_ && !catch_up(resumed, resized)) continue;  // stopped meanwhile: look again
    flush();
    // While the size message stands nothing is read: what is typed waits in the terminal for the
    // game screen to come back. The terminal is watched instead, so that closing it ends the
    // game as it would at full size, where the read finds the end of the input.
    const bool reading = encoder_.drawing();
    about_to_wait([this] { return input_pending(in_fd_); });
    if (!wait(reading ? Watch::input : Watch::terminal)) continue;
    if (!reading) return 0;
    // Never blocks on the terminal: a Ctrl-Z that emptied the input after the wait saw it finds
    // nothing here, and the loop, not a read, is where the resume is seen.
    const std::ptrdiff_t count = read_input(buffer, size);
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR && errno != EAGAIN) fail("read standard input", errno);
  }
}

Key Terminal::next_key() {
  return keys_.next_key([this](char* buffer, std::size_t size) { return fill(buffer, size); });
}

}  // namespace mudfangs
