/*
 * Starts the game in a child process on a pty and plays the terminal for it: bytes read from the
 * master go into libvterm, whose cells the tests compare with the model. Nothing runs in the
 * background, so output is read and typed input sent only inside calls such as type or wait_for.
 * With Launch::job_shell a small shell stands between, reports the game's pid through a pipe and
 * ends the way the game ended. wait_exit reaps the child and then drains the pty, so the last
 * output is on the screen before the status is returned.
 */
#include "e2e/pty_game.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstring>

namespace mudfangs::e2e {
namespace {

// Written through the pty after the game has ended: once it comes out, all the game wrote is in.
constexpr std::string_view sentinel = "\x1b]e2e-drained\x07";

// Indexed by palette number; each entry has bits 0 and 2 exchanged, so 1 gives 4 and 12 gives 9,
// while 2 and 8 stay.
constexpr std::array<int, 16> palette_to_ansi{0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

}  // namespace

// Ignored signals and the blocked mask survive exec, so both are reset here, or the game would
// inherit those of the test or the job shell. setup runs last so that it can override any of this.
void exec_game(const ChildSetup& setup) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE})
    std::signal(signal_number, SIG_DFL);
  sigset_t none{};
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);  // Ctrl-\ must not leave core files behind
  if (setup) setup();
  execl(MUDFANGS_EXE, MUDFANGS_EXE, static_cast<char*>(nullptr));
  // Reached only if execl failed. _exit skips the exit handlers and stdio buffers that fork copied
  // from the test.
  _exit(127);
}

namespace {

void say(const char* text) {
  [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, text, std::strlen(text));
}

// What an interactive shell does for one job: runs the game in its own process group in the
// foreground, takes the terminal back when it stops; on a typed "bg" resumes it in the background
// and on any other typed line brings it back to the foreground and resumes it.
[[noreturn]] void run_job_shell(int report_fd, const ChildSetup& setup) {
  // The shell calls tcsetpgrp while the game's group holds the foreground, and SIGTTOU would stop
  // it there. The forked game inherits the ignoring, which covers its own tcsetpgrp until
  // exec_game restores the defaults.
  std::signal(SIGTTOU, SIG_IGN);
  std::signal(SIGTTIN, SIG_IGN);
  std::signal(SIGTSTP, SIG_IGN);
  const pid_t game = fork();
  if (game == 0) {
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    exec_game(setup);
  }
  // Parent and child both set the group and the foreground, so it holds whichever of them runs
  // first.
  setpgid(game, game);
  tcsetpgrp(STDIN_FILENO, game);
  [[maybe_unused]] const ssize_t reported = ::write(report_fd, &game, sizeof game);
  close(report_fd);
  for (;;) {
    int status = 0;
    // WUNTRACED makes waitpid return when the game stops as well as when it ends.
    if (waitpid(game, &status, WUNTRACED) < 0) _exit(126);
    tcsetpgrp(STDIN_FILENO, getpgrp());
    if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
      std::signal(WTERMSIG(status), SIG_DFL);
      kill(getpid(), WTERMSIG(status));  // ends the shell the way the game ended
      _exit(125);
    }
    say("[stopped]\n");
    char line[256];
    for (;;) {
      const ssize_t count = ::read(STDIN_FILENO, line, sizeof line);
      if (count <= 0) _exit(124);
      // "bg" leaves the shell in the foreground and reads on; any other line leaves this loop for
      // the foreground resume below.
      if (std::string_view(line, static_cast<std::size_t>(count)).substr(0, 2) != "bg") break;
      kill(-game, SIGCONT);
      say("[running]\n");
    }
    // The foreground comes before SIGCONT; a game woken in the background could be stopped again
    // as soon as it used the terminal.
    tcsetpgrp(STDIN_FILENO, game);
    kill(-game, SIGCONT);
  }
}

std::string numbered_rows(int rows, const std::function<std::string(int)>& row) {
  std::string out;
  for (int r = 1; r <= rows; ++r) {
    char label[16];
    std::snprintf(label, sizeof label, "%2d|", r);
    out += label + row(r) + "\n";
  }
  return out;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int colour_index(const VTermColor& colour) {
  // The default flags are tested first because a default colour also carries an indexed or RGB
  // value. Neither -1 nor -2 can equal a result of ansi_index.
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;  // an RGB colour: the game never sets one
}

}  // namespace

int ansi_index(int palette_colour) {
  // The mask keeps the index inside the table: 17 reads entry 1.
  return palette_to_ansi[static_cast<std::size_t>(palette_colour & 15)];
}

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && a.c_line == b.c_line &&
         std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc)) &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

Emulator::Emulator(Window window) : window_(window), vt_(vterm_new(window.rows, window.cols)) {
  vterm_set_utf8(vt_, 1);
  VTermScreen* screen = vterm_obtain_screen(vt_);
  // libvterm keeps the pointers to callbacks_ and to this object, so both must stay in place until
  // vterm_free.
  callbacks_.settermprop = &Emulator::on_termprop;
  vterm_screen_set_callbacks(screen, &callbacks_, this);
  vterm_screen_reset(screen, 1);
}

Emulator::~Emulator() {
  vterm_free(vt_);
}

int Emulator::on_termprop(VTermProp prop, VTermValue* value, void* self) {
  if (prop == VTERM_PROP_CURSORVISIBLE) {
    static_cast<Emulator*>(self)->cursor_visible_ = value->boolean;
  }
  return 1;
}

void Emulator::feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
}

// ESC [ r also homes the cursor, hence the save (ESC 7) and restore (ESC 8) around it. The literal
// is split because \x1b would take a following 7 or 8 as another hex digit.
void Emulator::resize(Window window) {
  window_ = window;
  vterm_set_size(vt_, window.rows, window.cols);
  // As xterm and most terminals do, and libvterm does not: a new size resets the scroll region to
  // the whole window, the cursor staying where it was.
  feed(
      "\x1b"
      "7\x1b[r\x1b"
      "8");
}

PtyGame::PtyGame(Window window, Launch launch, const ChildSetup& setup) : screen_(window) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(window.rows);
  size.ws_col = static_cast<unsigned short>(window.cols);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
    ADD_FAILURE() << "openpty: " << std::strerror(errno);
    return;
  }
  // Without close-on-exec the game would hold the master too, and hang_up could not take its
  // terminal away.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  // Read before the fork, so these are the settings from before the game could change them.
  tcgetattr(slave_, &before_);

  int report[2] = {-1, -1};
  if (launch == Launch::job_shell && pipe(report) != 0) ADD_FAILURE() << "pipe";
  child_ = fork();
  if (child_ == 0) {
    if (report[0] >= 0) close(report[0]);
    if (login_tty(slave_) != 0) _exit(127);
    if (launch == Launch::job_shell) run_job_shell(report[1], setup);
    exec_game(setup);
  }
  game_ = child_;
  if (launch == Launch::job_shell) {
    // The parent's copy of the write end must go first: if the shell died before reporting, the
    // read below would otherwise never see end of file. Without a report game_ stays the child.
    close(report[1]);
    pid_t game = -1;
    if (::read(report[0], &game, sizeof game) == sizeof game) game_ = game;
    close(report[0]);
  }
}

PtyGame::~PtyGame() {
  // A set status_ means the child is already reaped and its pid may be reused. Under the job shell
  // the game has its own process group and is killed separately.
  if (child_ > 0 && !status_) {
    if (game_ != child_) kill(game_, SIGKILL);
    kill(child_, SIGKILL);
    int status = 0;
    waitpid(child_, &status, 0);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

void PtyGame::type(std::string_view bytes) {
  pending_ += bytes;
  pump(0);
}

void PtyGame::pump(int timeout_ms) {
  // POLLOUT is asked for only with input pending, since a writable master would otherwise end
  // every poll at once. After hang_up the descriptor is -1, which poll ignores, so this just
  // sleeps for the timeout.
  pollfd fd{master_, static_cast<short>(POLLIN | (pending_.empty() ? 0 : POLLOUT)), 0};
  if (poll(&fd, 1, timeout_ms) <= 0) return;
  if (fd.revents & POLLIN) {
    char buffer[1 << 16];
    const ssize_t count = ::read(master_, buffer, sizeof buffer);
    if (count > 0) screen_.feed({buffer, static_cast<std::size_t>(count)});
  }
  if ((fd.revents & POLLOUT) && !pending_.empty()) {
    const ssize_t count =
        ::write(master_, pending_.data(), std::min<std::size_t>(pending_.size(), 4096));
    // The pty may take only part of the input; the rest stays queued for the next pump.
    if (count > 0) pending_.erase(0, static_cast<std::size_t>(count));
  }
}

bool PtyGame::child_running() {
  if (status_) return false;
  int status = 0;
  if (waitpid(child_, &status, WNOHANG) == child_) {
    // waitpid hands over a status only once, so it is kept for later calls.
    status_ = status;
    return false;
  }
  return true;
}

bool PtyGame::wait_for(const std::function<bool()>& ready, double seconds) {
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    // Tested before the clock, so ready() runs at least once even with zero seconds. The 20 ms
    // pump also lets conditions that bring no output, such as the child's exit, be noticed.
    if (ready()) return true;
    if (seconds_since(start) > seconds) return false;
    pump(20);
  }
}

bool PtyGame::wait_for_text(std::string_view text) {
  return wait_for([&] { return screen_.text().find(text) != std::string::npos; });
}

::testing::AssertionResult PtyGame::wait_for_model(const Screen& model, bool with_cursor) {
  if (wait_for([&] { return static_cast<bool>(screen_.matches(model, with_cursor)); })) {
    return ::testing::AssertionSuccess();
  }
  return screen_.matches(model, with_cursor);
}

// The sentinel queues behind everything the game wrote. Output is held back until it ends with the
// sentinel, which is then cut off and never reaches the emulator: 114 bytes held become 100 fed.
// At the deadline whatever came is fed as it is.
void PtyGame::drain() {
  if (master_ < 0) return;  // hung up: nothing more can come out
  [[maybe_unused]] const ssize_t written = ::write(slave_, sentinel.data(), sentinel.size());
  std::string held;
  const auto start = std::chrono::steady_clock::now();
  while (seconds_since(start) < deadline_seconds) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, 20) <= 0) continue;
    char buffer[1 << 16];
    const ssize_t count = ::read(master_, buffer, sizeof buffer);
    if (count <= 0) continue;
    held.append(buffer, static_cast<std::size_t>(count));
    // Compared against all the bytes held, because the sentinel may arrive split over two reads.
    if (held.size() >= sentinel.size() &&
        held.compare(held.size() - sentinel.size(), sentinel.size(), sentinel) == 0) {
      held.resize(held.size() - sentinel.size());
      break;
    }
  }
  screen_.feed(held);
}

std::optional<int> PtyGame::wait_exit() {
  if (!status_) {
    if (!wait_for([&] { return !child_running(); })) return std::nullopt;
    drain();
  }
  return status_;
}

void PtyGame::resize(Window window) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(window.rows);
  size.ws_col = static_cast<unsigned short>(window.cols);
  // Setting the size on the master makes the kernel send SIGWINCH to the terminal's foreground
  // group, which is the shell's while the game is stopped.
  ioctl(master_, TIOCSWINSZ, &size);
  screen_.resize(window);
}

void PtyGame::hang_up() {
  close(master_);
  // Marks the master as gone for pump, drain and the destructor, which must not close it twice.
  master_ = -1;
}

void PtyGame::send_signal(int signal_number) const {
  kill(game_, signal_number);
}

termios PtyGame::settings_now() const {
  termios now{};
  tcgetattr(slave_, &now);
  return now;
}

VTermScreenCell Emulator::cell(int row, int col) const {
  VTermScreenCell cell{};
  // Rows and columns count from 1 here and from 0 in libvterm.
  vterm_screen_get_cell(vterm_obtain_screen(vt_), VTermPos{row - 1, col - 1}, &cell);
  return cell;
}

std::string Emulator::row(int row) const {
  std::string text;
  for (int col = 1; col <= window_.cols; ++col) {
    const std::uint32_t ch = cell(row, col).chars[0];
    // An empty cell reads as a blank and anything beyond ASCII as '#', so one byte stands for one
    // column.
    text += ch == 0 ? ' ' : (ch < 0x80 ? static_cast<char>(ch) : '#');
  }
  // On a blank row find_last_not_of gives npos, and npos + 1 is 0, so the whole row is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string Emulator::text() const {
  std::string text;
  for (int r = 1; r <= window_.rows; ++r) {
    std::string line = row(r);
    // Puts back the blanks row() trimmed; otherwise text from separate rows would run together.
    line.resize(static_cast<std::size_t>(window_.cols), ' ');
    text += line;
  }
  return text;
}

int Emulator::foreground(int row, int col) const {
  return colour_index(cell(row, col).fg);
}

int Emulator::background(int row, int col) const {
  return colour_index(cell(row, col).bg);
}

std::pair<int, int> Emulator::cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(state(), &pos);
  return {pos.row + 1, pos.col + 1};
}

::testing::AssertionResult Emulator::matches(const Screen& model, bool with_cursor) const {
  for (int r = 1; r <= window_.rows; ++r) {
    for (int c = 1; c <= window_.cols; ++c) {
      const bool inside = r <= screen_rows && c <= screen_cols;
      const Cell expected = inside ? model.at(r, c) : Cell{};
      const VTermScreenCell got = cell(r, c);
      const char ch = got.chars[0] == 0 ? ' ' : static_cast<char>(got.chars[0]);
      // The code point is checked besides ch because the cast drops high bits: 0x141 would pass as
      // 'A'.
      if (got.chars[0] >= 0x80 || ch != expected.ch) {
        return ::testing::AssertionFailure() << "row " << r << " col " << c << " shows '" << ch
                                             << "', the model '" << expected.ch << "'\nemulator:\n"
                                             << dump() << "model:\n"
                                             << model_dump(model);
      }
      // Colours count only where the model has a visible character. The background must be set to
      // 0 explicitly; the terminal's default reads as -1 and fails.
      if (expected.ch != ' ' &&
          (foreground(r, c) != ansi_index(expected.colour) || background(r, c) != ansi_index(0))) {
        return ::testing::AssertionFailure()
               << "row " << r << " col " << c << " '" << ch << "' has colours " << foreground(r, c)
               << " on " << background(r, c) << ", the model " << ansi_index(expected.colour)
               << " on 0\n"
               << dump();
      }
    }
  }
  if (with_cursor && cursor() != std::pair{model.row(), model.col()}) {
    return ::testing::AssertionFailure()
           << "the cursor is at " << cursor().first << "," << cursor().second << ", the model's at "
           << model.row() << "," << model.col() << "\n"
           << dump();
  }
  return ::testing::AssertionSuccess();
}

std::string Emulator::dump() const {
  return numbered_rows(window_.rows, [this](int r) { return row(r); });
}

std::string model_dump(const Screen& model) {
  return numbered_rows(screen_rows, [&](int r) { return model.text(r); });
}

}  // namespace mudfangs::e2e
