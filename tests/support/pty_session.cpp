/*
 * Runs a program on a pseudo-terminal or on pipes and gathers what it writes. The argument and
 * environment lists are built before the fork; the child wires its descriptors and execs. On a
 * terminal, the waits loop over pump, which moves queued keys out and brings output, standard
 * error and shim reports in; the output goes both to a byte buffer and to the emulator, whose
 * cells can be compared with a Screen. At the end the order matters: the child is reaped, a marker
 * sent through the terminal shows that its output is in, and standard error is read to its end.
 */
#include "support/pty_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "support/numbered_rows.hpp"
#include "support/proc.hpp"

namespace mudfangs::harness {
namespace {

// Written through the pty after the game has ended: once it comes out, all the game wrote is in.
constexpr std::string_view sentinel = "\x1b]e2e-drained\x07";

// Indexed by the game's palette number. The lowest and third bits change places, so 1 becomes 4
// and 3 becomes 6; 8 to 15 repeat the pattern with 8 added.
constexpr std::array<int, 16> palette_to_ansi{0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

constexpr int events_fd_in_child = 3;

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Asleep (waiting for input), stopped, ended or reaped: a process that, left alone, writes
// nothing more.
bool waiting(pid_t pid) {
  // 'R' and 'D' are left out, as such a process may go on to write without any new input.
  const char state = state_of(pid);
  return state == 0 || state == 'S' || state == 'T' || state == 't' || state == 'Z' || state == 'X';
}

// Reads errno, so it has to be called straight after the call that failed.
[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// The program's argument and environment lists, made before the fork so that the child only
// has to exec.
class Exec {
 public:
  // Settings are applied in order and a later one replaces an earlier one of the same name: first
  // the defaults, then the launch's own, then the shim's two.
  Exec(const Launch& launch, const std::string& home)
      : argv_{launch.program}, in_child_(launch.in_child) {
    argv_.insert(argv_.end(), launch.args.begin(), launch.args.end());
    std::vector<std::pair<std::string, std::optional<std::string>>> env{
        {"HOME", home}, {"XDG_STATE_HOME", home}, {"TERM", "xterm"}};
    env.insert(env.end(), launch.env.begin(), launch.env.end());
    if (!launch.io_shim.empty()) {
      env.emplace_back("LD_PRELOAD", launch.io_shim);
      env.emplace_back("MUDFANGS_EVENTS_FD", std::to_string(events_fd_in_child));
    }
    for (char** entry = environ; *entry != nullptr; ++entry) env_.emplace_back(*entry);
    for (const auto& setting : env) {
      const std::string& name = setting.first;
      // The name has to be followed by '=', so setting HOME removes "HOME=/x" but leaves
      // "HOMEDIR=/y" alone.
      std::erase_if(env_, [&](const std::string& entry) {
        return entry.size() > name.size() && entry[name.size()] == '=' && entry.starts_with(name);
      });
      if (setting.second) env_.push_back(name + "=" + *setting.second);
    }
    // Pointers are taken only now that both lists are complete: another push_back could move the
    // strings and leave the pointers dangling.
    for (std::string& arg : argv_) argv_pointers_.push_back(arg.data());
    for (std::string& entry : env_) env_pointers_.push_back(entry.data());
    // The exec call finds the end of each list by its null pointer.
    argv_pointers_.push_back(nullptr);
    env_pointers_.push_back(nullptr);
  }

  // Replaces this process with the program, its signals at their defaults and no core files.
  [[noreturn]] void run() const {
    // Ignored signals and the blocked mask survive an exec. The job shell ignores SIGTSTP and
    // run_piped ignores SIGPIPE in this process, so without the reset a game could inherit either.
    for (int signal_number :
         {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE, SIGWINCH})
      std::signal(signal_number, SIG_DFL);
    sigset_t none{};
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);  // Ctrl-\ must not leave core files behind
    // Comes after the resets, so that the dispositions it chooses are the ones the program gets.
    if (in_child_) in_child_();
    // Returns only on failure. 127 is the shells' usual code for a command that could not be run,
    // and _exit skips the exit handlers and buffered output copied from the parent.
    execvpe(argv_pointers_[0], argv_pointers_.data(), env_pointers_.data());
    _exit(127);
  }

 private:
  std::vector<std::string> argv_;
  std::vector<std::string> env_;
  // These point into argv_ and env_, so an Exec is handed on by reference; a copy would still
  // point into the original's strings.
  std::vector<char*> argv_pointers_;
  std::vector<char*> env_pointers_;
  std::function<void()> in_child_;
};

// Forks; the child sets up its descriptors with wire, then runs the program.
pid_t spawn(const Exec& exec, const std::function<void()>& wire = {}) {
  const pid_t child = fork();
  if (child < 0) fail("fork");
  if (child == 0) {
    if (wire) wire();
    // Does not return, so only the parent gets past this block.
    exec.run();
  }
  return child;
}

void say(const char* text) {
  [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, text, std::strlen(text));
}

// What an interactive shell does for one job: runs the game in its own process group in the
// foreground and takes the terminal back when it stops; on a typed "bg" resumes it in the
// background and on any other typed line brings it back to the foreground and resumes it.
[[noreturn]] void run_job_shell(const Exec& game_exec, int report_fd) {
  // Ignored so that the shell can call tcsetpgrp while another group has the foreground; at its
  // default, SIGTTOU would stop the shell there.
  std::signal(SIGTTOU, SIG_IGN);
  std::signal(SIGTTIN, SIG_IGN);
  std::signal(SIGTSTP, SIG_IGN);
  const pid_t game = fork();
  if (game == 0) {
    // SIGTTOU is still ignored here, as inherited from the shell, so taking the terminal cannot
    // stop the child; run restores the default afterwards.
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    game_exec.run();
  }
  // Repeats what the child does, because either process may run first after the fork and both need
  // the group and the foreground set before they go on.
  setpgid(game, game);
  tcsetpgrp(STDIN_FILENO, game);
  // The session's constructor blocks on the other end of this pipe until the pid arrives.
  [[maybe_unused]] const ssize_t reported = ::write(report_fd, &game, sizeof game);
  close(report_fd);
  // Passes the game's end on to the session, which waits for the shell and not for the game: an
  // exit with 3 becomes the shell's exit with 3, a death by SIGINT its death by SIGINT.
  const auto end_as = [](int status) {
    if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
    std::signal(WTERMSIG(status), SIG_DFL);
    kill(getpid(), WTERMSIG(status));  // ends the shell the way the game ended
    // Reached only if the signal did not end the shell. The other codes keep failures apart: 124
    // for no more typed input, 126 for a failed wait, 127 for a failed start.
    _exit(125);
  };
  for (;;) {
    int status = 0;
    // WUNTRACED makes the wait return when the game stops, not just when it ends.
    if (waitpid(game, &status, WUNTRACED) < 0) _exit(126);
    tcsetpgrp(STDIN_FILENO, getpgrp());
    if (!WIFSTOPPED(status)) end_as(status);
    say("[stopped]\n");
    char line[256];
    // Whether the game needs a SIGCONT when it is next brought to the foreground.
    bool stopped = true;
    for (;;) {
      const ssize_t count = ::read(STDIN_FILENO, line, sizeof line);
      if (count <= 0) _exit(124);
      // Any other line leaves this loop, an empty one included.
      if (!std::string_view(line, static_cast<std::size_t>(count)).starts_with("bg")) break;
      // The negative pid addresses the game's whole process group.
      kill(-game, SIGCONT);
      stopped = false;
      say("[running]\n");
    }
    // A stop that came while the game ran in the background is collected now, so that the wait
    // above sees what comes after this fg.
    if (waitpid(game, &status, WNOHANG | WUNTRACED) == game) {
      if (!WIFSTOPPED(status)) end_as(status);
      stopped = true;
    }
    // The terminal is handed over before any SIGCONT; woken in the background, the game could be
    // stopped again by its first read of the keyboard.
    tcsetpgrp(STDIN_FILENO, game);
    // As bash does: fg resumes a stopped job, and only hands the terminal to a running one.
    if (stopped) kill(-game, SIGCONT);
  }
}

// Moves fd onto target in a child about to exec, keeping it open across the exec.
void move_fd(int fd, int target) {
  // dup2 onto the same number does nothing and would leave close-on-exec set, so the flag is
  // cleared by hand.
  if (fd == target) {
    fcntl(fd, F_SETFD, 0);
  } else {
    dup2(fd, target);  // the copy does not close on exec
  }
}

// The defaults are tested first, because libvterm flags them on top of an ordinary indexed or RGB
// colour.
int colour_index(const VTermColor& colour) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;  // an RGB colour: the game never sets one
}

// Reads what is there now into text; false at the end of the stream.
bool read_into(int fd, std::string& text) {
  char buffer[1 << 16];
  const ssize_t count = ::read(fd, buffer, sizeof buffer);
  if (count > 0) text.append(buffer, static_cast<std::size_t>(count));
  // Nothing to read yet (EAGAIN) and an interrupted call (EINTR) are not the end; a count of 0 or
  // any other error is.
  return count > 0 || (count < 0 && (errno == EAGAIN || errno == EINTR));
}

// Sets close-on-exec as well. Without it the game would keep a copy of the terminal's master, and
// hang_up closing ours would not hang up the terminal.
void set_nonblocking(int fd) {
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

}  // namespace

std::string Launch::game_executable() {
  return MUDFANGS_EXE;
}

// Only the low four bits count, so the index stays inside the table: 17 is taken as 1 and gives 4.
int ansi_index(int palette_colour) {
  return palette_to_ansi[static_cast<std::size_t>(palette_colour & 15)];
}

// Compared field by field, since the padding bytes inside a termios need not match.
bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && a.c_line == b.c_line &&
         std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc)) &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

// Takes the raw status from a wait call, not an exit code: on Linux 256 gives "exit 1" and 2 gives
// "signal 2".
std::string describe_status(int status) {
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

Emulator::Emulator(Window window) : window_(window), vt_(vterm_new(window.rows, window.cols)) {
  vterm_set_utf8(vt_, 1);
  VTermScreen* screen = vterm_obtain_screen(vt_);
  callbacks_.settermprop = &Emulator::on_termprop;
  // libvterm keeps both pointers, so callbacks_ must last as long as vt_ and the Emulator must
  // stay at its address.
  vterm_screen_set_callbacks(screen, &callbacks_, this);
  vterm_screen_reset(screen, 1);
}

Emulator::~Emulator() {
  vterm_free(vt_);
}

// Called by libvterm while it works through the bytes given to feed; self is the pointer
// registered in the constructor. Returning 1 accepts the property.
int Emulator::on_termprop(VTermProp prop, VTermValue* value, void* self) {
  if (prop == VTERM_PROP_CURSORVISIBLE) {
    static_cast<Emulator*>(self)->cursor_visible_ = value->boolean;
  }
  return 1;
}

void Emulator::feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
}

// Setting the scroll region sends the cursor home, so the sequence saves it first (ESC 7) and
// restores it last (ESC 8). The literal is in pieces because a hex escape swallows the hex digits
// after it: \x1b7 would be read as one larger number.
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

// Rows and columns count from 1 here and from 0 in libvterm, so the top left cell is asked for as
// 0, 0.
VTermScreenCell Emulator::cell(int row, int col) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(vterm_obtain_screen(vt_), VTermPos{row - 1, col - 1}, &cell);
  return cell;
}

std::string Emulator::row(int row) const {
  std::string text;
  for (int col = 1; col <= window_.cols; ++col) {
    const std::uint32_t ch = cell(row, col).chars[0];
    // Each cell gives exactly one character, so column c stands at index c - 1. An empty cell
    // reads as a blank and anything beyond ASCII as '#'.
    text += ch == 0 ? ' ' : (ch < 0x80 ? static_cast<char>(ch) : '#');
  }
  // On a blank row the search gives npos, and npos + 1 wraps to 0, which erases the whole row.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string Emulator::text() const {
  std::string text;
  for (int r = 1; r <= window_.rows; ++r) {
    std::string line = row(r);
    // Puts back the blanks row trimmed, so that offsets stay regular: in an 80-column window row 2
    // starts at 80.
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

std::string Emulator::before_cursor() const {
  const auto [row_number, col] = cursor();
  // Since row trims trailing blanks, a prompt "? " at the end of its row comes back as "?".
  return row(row_number).substr(0, static_cast<std::size_t>(col - 1));
}

// Goes cell by cell, the character before its colours, and looks at the cursor last, so the
// message names the first mismatch in that order.
std::string Emulator::difference(const Screen& model, bool with_cursor) const {
  for (int r = 1; r <= window_.rows; ++r) {
    for (int c = 1; c <= window_.cols; ++c) {
      const bool inside = r <= screen_rows && c <= screen_cols;
      const Cell expected = inside ? model.at(r, c) : Cell{};
      const VTermScreenCell got = cell(r, c);
      const char ch = got.chars[0] == 0 ? ' ' : static_cast<char>(got.chars[0]);
      const std::string at = "row " + std::to_string(r) + " col " + std::to_string(c) + " ";
      // The code point is tested before it is trusted as a char: U+0141 cut to eight bits would
      // pass for 'A'.
      if (got.chars[0] >= 0x80 || ch != expected.ch) {
        return at + "shows '" + ch + "', the model '" + expected.ch + "'\nemulator:\n" + dump() +
               "model:\n" + model_dump(model);
      }
      // Colours are compared only where the model has a visible character.
      if (expected.ch != ' ' &&
          (foreground(r, c) != ansi_index(expected.colour) || background(r, c) != ansi_index(0))) {
        return at + "'" + ch + "' has colours " + std::to_string(foreground(r, c)) + " on " +
               std::to_string(background(r, c)) + ", the model " +
               std::to_string(ansi_index(expected.colour)) + " on 0\n" + dump();
      }
    }
  }
  if (with_cursor && cursor() != std::pair{model.row(), model.col()}) {
    return "the cursor is at " + std::to_string(cursor().first) + "," +
           std::to_string(cursor().second) + ", the model's at " + std::to_string(model.row()) +
           "," + std::to_string(model.col()) + "\n" + dump();
  }
  return {};
}

std::string Emulator::dump() const {
  return test::numbered_rows(window_.rows, [this](int r) { return row(r); });
}

std::string model_dump(const Screen& model) {
  return test::numbered_rows(screen_rows, [&](int r) { return model.text(r); });
}

PtySession::PtySession(const Launch& launch) : screen_(launch.window) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(launch.window.rows);
  size.ws_col = static_cast<unsigned short>(launch.window.cols);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) fail("openpty");
  set_nonblocking(master_);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  // Read before the child exists, so settings_before gives the terminal as it was before the game
  // touched it.
  tcgetattr(slave_, &before_);
  const Exec exec(launch, home_.path());

  // -1 marks a pipe that was not asked for; the tests for >= 0 below skip it.
  int report[2] = {-1, -1};
  int errors[2] = {-1, -1};
  int events[2] = {-1, -1};
  if (launch.shell == Shell::job_control && pipe2(report, O_CLOEXEC) != 0) fail("pipe");
  if (launch.stderr_apart && pipe2(errors, O_CLOEXEC) != 0) fail("pipe");
  if (!launch.io_shim.empty() && pipe2(events, O_CLOEXEC) != 0) fail("pipe");
  started_ = std::chrono::steady_clock::now();
  child_ = spawn(exec, [&] {
    if (login_tty(slave_) != 0) _exit(127);
    // Has to follow login_tty, which points all three standard descriptors at the terminal and
    // would undo an earlier move.
    if (errors[1] >= 0) move_fd(errors[1], STDERR_FILENO);
    if (events[1] >= 0) move_fd(events[1], events_fd_in_child);
    if (launch.shell == Shell::job_control) run_job_shell(exec, report[1]);
  });
  game_ = child_;
  // While this process held a write end, the matching pipe would never come to its end, and the
  // read of the pid below could block for good if the shell died first.
  for (int fd : {report[1], errors[1], events[1]}) {
    if (fd >= 0) close(fd);
  }
  stderr_fd_ = errors[0];
  events_fd_ = events[0];
  for (int fd : {stderr_fd_, events_fd_}) {
    if (fd >= 0) set_nonblocking(fd);
  }
  if (report[0] >= 0) {
    pid_t game = -1;
    // If the shell ends without reporting, game_ keeps the shell's pid.
    if (::read(report[0], &game, sizeof game) == sizeof game) game_ = game;
    close(report[0]);
  }
}

PtySession::~PtySession() {
  // Once status_ is set the child has been reaped and its pid may belong to another process, so
  // nothing is signalled.
  if (child_ > 0 && !status_) {
    // Killing the job shell alone could leave the game running.
    if (game_ != child_) kill(game_, SIGKILL);
    kill(child_, SIGKILL);
    int status = 0;
    waitpid(child_, &status, 0);
  }
  for (int fd : {master_, slave_, stderr_fd_, events_fd_}) {
    if (fd >= 0) close(fd);
  }
}

void PtySession::type(std::string_view bytes) {
  pending_ += bytes;
  // One pass without waiting: what the pty takes now is sent, and later pumps send the rest.
  pump(0);
}

// Both pump and drain hand their bytes over here, so the buffer and the emulator receive the same
// bytes in the same order.
void PtySession::receive(std::string_view bytes) {
  output_ += bytes;
  screen_.feed(bytes);
}

void PtySession::pump(int timeout_ms) {
  // poll skips negative descriptors, so closed or unused ones need no special case. POLLOUT is
  // asked for only with keys queued; otherwise a writable terminal would end each poll at once and
  // the waits would spin.
  std::array<pollfd, 3> fds{
      {{master_, static_cast<short>(POLLIN | (pending_.empty() ? 0 : POLLOUT)), 0},
       {stderr_fd_, POLLIN, 0},
       {events_fd_, POLLIN, 0}}};
  if (poll(fds.data(), fds.size(), timeout_ms) <= 0) return;
  if (fds[0].revents & POLLIN) {
    std::string bytes;
    read_into(master_, bytes);
    receive(bytes);
  }
  if ((fds[0].revents & POLLOUT) && !pending_.empty()) {
    const ssize_t count =
        ::write(master_, pending_.data(), std::min<std::size_t>(pending_.size(), 4096));
    if (count > 0) pending_.erase(0, static_cast<std::size_t>(count));
  }
  // A hang-up is read too, because it is the read finding the end that closes the descriptor and
  // sets it to -1, the sign drain and next_read wait for.
  if ((fds[1].revents & (POLLIN | POLLHUP)) && !read_into(stderr_fd_, stderr_)) {
    close(stderr_fd_);
    stderr_fd_ = -1;
  }
  if ((fds[2].revents & (POLLIN | POLLHUP)) && !read_into(events_fd_, events_)) {
    close(events_fd_);
    events_fd_ = -1;
  }
}

// A child can be reaped only once, so the status is kept and later calls answer from it.
bool PtySession::child_running() {
  if (status_) return false;
  int status = 0;
  if (wait4(child_, &status, WNOHANG, &usage_) == child_) {
    status_ = status;
    return false;
  }
  return true;
}

bool PtySession::wait_for(const std::function<bool()>& ready, double seconds) {
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    // Tested before the clock, so a condition that already holds succeeds whatever the time limit,
    // and the last pump's output is still looked at.
    if (ready()) return true;
    if (seconds_since(start) > seconds) return false;
    pump(20);
  }
}

bool PtySession::wait_for_text(std::string_view text) {
  return check_screen([&] { return screen_.text().find(text) != std::string::npos; });
}

bool PtySession::wait_for_screen(const Screen& model, bool with_cursor) {
  return check_screen([&] { return screen_.difference(model, with_cursor).empty(); });
}

bool PtySession::check_screen(const std::function<bool()>& ready) {
  // A screen that has stopped changing will not change into the one expected: the check fails
  // then rather than at the deadline. Settled means so for a while, to outlast the scheduler.
  constexpr double settle_seconds = 0.3;
  const auto start = std::chrono::steady_clock::now();
  std::optional<std::chrono::steady_clock::time_point> settled_since;
  std::size_t output_seen = output_.size();
  for (;;) {
    if (ready()) return true;
    if (seconds_since(start) > deadline_seconds) return false;
    // New output or an unsettled moment starts the count again. With pumps of 20 ms, a quiet
    // session is looked at about fifteen times before the check gives up.
    if (output_.size() != output_seen || !settled()) {
      output_seen = output_.size();
      settled_since.reset();
    } else if (!settled_since) {
      settled_since = std::chrono::steady_clock::now();
    } else if (seconds_since(*settled_since) > settle_seconds) {
      return false;
    }
    pump(20);
  }
}

// Follows a key along its way: still queued here, waiting in the terminal, answered with output
// not yet read, and last the processes themselves. After hang_up it is never true, so a check then
// runs to its deadline.
bool PtySession::settled() {
  if (!pending_.empty() || master_ < 0) return false;
  int unread = 0;  // typed but not read yet by the game (or its shell)
  if (ioctl(slave_, TIOCINQ, &unread) != 0 || unread > 0) return false;
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, 0) != 0) return false;
  return waiting(child_) && (game_ == child_ || waiting(game_));
}

std::optional<unsigned long> PtySession::next_read() {
  // The shim writes "writes bytes" as the game comes to each read of its keyboard.
  std::size_t line_end = std::string::npos;
  // A negative events_fd_ means the report pipe has ended. Complete lines are looked for first, so
  // reports already in are handed out before the end is.
  if (!wait_for([&] {
        line_end = events_.find('\n');
        return line_end != std::string::npos || events_fd_ < 0;
      })) {
    throw std::runtime_error("the game did not come back to its keyboard");
  }
  if (line_end == std::string::npos) {
    if (!wait_exit()) throw std::runtime_error("the game did not end");
    return std::nullopt;
  }
  unsigned long writes = 0;
  unsigned long bytes = 0;
  std::sscanf(events_.c_str(), "%lu %lu", &writes, &bytes);
  events_.erase(0, line_end + 1);
  // Each report counts only the bytes since the one before, so they are summed: after reports of
  // 100 and 40, the wait below is for 140 bytes in output_.
  reported_bytes_ += bytes;
  if (!wait_for([&] { return output_.size() >= reported_bytes_; })) {
    throw std::runtime_error("the game's output went missing");
  }
  return writes;
}

std::string PtySession::take_output() {
  // Bytes taken away come off the reported total as well, to match the emptied buffer; the min
  // keeps the unsigned total from wrapping below zero when more has arrived than was reported.
  reported_bytes_ -= std::min(reported_bytes_, output_.size());
  return std::exchange(output_, {});
}

void PtySession::drain() {
  // Standard error is pumped to its end, now that nothing holds it open; hung up, nothing more
  // can come out of the terminal.
  const auto errors_in = [&] { wait_for([&] { return stderr_fd_ < 0; }); };
  if (master_ < 0) return errors_in();
  // Queued behind the game's last output. It holds no newline, which the terminal could turn into
  // two bytes and so spoil the match.
  [[maybe_unused]] const ssize_t written = ::write(slave_, sentinel.data(), sentinel.size());
  // Kept apart until the marker is cut off, so that neither output_ nor the emulator sees it. The
  // marker may arrive in pieces, hence the test on the whole text held.
  std::string held;
  const auto start = std::chrono::steady_clock::now();
  while (seconds_since(start) < deadline_seconds) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, 20) <= 0) continue;
    read_into(master_, held);
    if (held.ends_with(sentinel)) {
      held.resize(held.size() - sentinel.size());
      break;
    }
  }
  receive(held);
  errors_in();
}

std::optional<int> PtySession::wait_exit() {
  if (!status_) {
    // The child must be reaped before drain runs, or the game could still write behind the marker.
    // Later calls return the kept status without draining again.
    if (!wait_for([&] { return !child_running(); })) return std::nullopt;
    drain();
  }
  return status_;
}

void PtySession::resize(Window window) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(window.rows);
  size.ws_col = static_cast<unsigned short>(window.cols);
  ioctl(master_, TIOCSWINSZ, &size);
  // The emulator has to be told separately, as the new size does not travel in the byte stream.
  screen_.resize(window);
}

void PtySession::hang_up() {
  close(master_);
  // The -1 makes pump pass the terminal over and drain go straight to standard error.
  master_ = -1;
}

void PtySession::send_signal(int signal_number) const {
  // Reaches the game alone, not its process group or the job shell.
  kill(game_, signal_number);
}

pid_t PtySession::foreground_group() const {
  return tcgetpgrp(master_);
}

termios PtySession::settings_now() const {
  termios now{};
  tcgetattr(slave_, &now);
  return now;
}

pid_t start_child(const Launch& launch, const std::string& home) {
  // The temporary Exec lasts until spawn returns, and the child runs on its own copy of the
  // memory.
  return spawn(Exec(launch, home));
}

PipedResult run_piped(const Launch& launch, const PipeOptions& pipes) {
  const test::TempFolder home;
  const Exec exec(launch, home.path());
  // A named input file takes precedence over input bytes.
  const bool from_bytes = pipes.input_file.empty() && pipes.input;
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  int err[2] = {-1, -1};
  if ((from_bytes && pipe2(in, O_CLOEXEC) != 0) ||
      (pipes.keep_output && pipe2(out, O_CLOEXEC) != 0) ||
      (launch.stderr_apart && pipe2(err, O_CLOEXEC) != 0))
    fail("pipe");
  PipedResult result;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = spawn(exec, [&] {
    const int stdin_fd = from_bytes                  ? in[0]
                         : !pipes.input_file.empty() ? open(pipes.input_file.c_str(), O_RDONLY)
                                                     : open("/dev/null", O_RDONLY);
    dup2(stdin_fd, STDIN_FILENO);
    dup2(pipes.keep_output ? out[1] : open("/dev/null", O_WRONLY), STDOUT_FILENO);
    if (launch.stderr_apart) dup2(err[1], STDERR_FILENO);
  });
  // Only the child may hold these ends now, or its output would never come to an end here.
  for (int fd : {in[0], out[1], err[1]}) {
    if (fd >= 0) close(fd);
  }
  std::string_view unwritten = from_bytes ? std::string_view(*pipes.input) : std::string_view();
  int to_child = in[1];
  int from_child = out[0];
  int errors_from_child = err[0];
  const auto close_fd = [](int& fd) {
    close(fd);
    fd = -1;
  };
  // With empty input the pipe is closed at once, so the child meets the end of its input instead
  // of waiting.
  if (to_child >= 0 && unwritten.empty()) close_fd(to_child);
  // A blocking write of more than the pipe holds would keep this process from reading, and the
  // child, stuck on its own full output pipe, would never empty it.
  if (to_child >= 0) set_nonblocking(to_child);
  std::signal(SIGPIPE, SIG_IGN);  // a child that stops reading must not end this process
  while ((from_child >= 0 || to_child >= 0 || errors_from_child >= 0) &&
         seconds_since(start) < pipes.deadline) {
    std::array<pollfd, 3> fds{
        {{from_child, POLLIN, 0}, {to_child, POLLOUT, 0}, {errors_from_child, POLLIN, 0}}};
    // A timeout comes round again to check the deadline.
    if (poll(fds.data(), fds.size(), 100) <= 0) continue;
    if ((fds[0].revents & (POLLIN | POLLHUP)) && !read_into(from_child, result.output)) {
      close_fd(from_child);
    }
    if ((fds[2].revents & (POLLIN | POLLHUP)) && !read_into(errors_from_child, result.errors)) {
      close_fd(errors_from_child);
    }
    if (fds[1].revents & (POLLOUT | POLLERR)) {
      const ssize_t count = ::write(to_child, unwritten.data(), unwritten.size());
      if (count > 0) unwritten.remove_prefix(static_cast<std::size_t>(count));
      // Closing after the last byte gives the child its end of input. If it has stopped reading,
      // the write fails with EPIPE and the rest is dropped without failing the run.
      if ((count < 0 && errno != EAGAIN && errno != EINTR) || unwritten.empty()) close_fd(to_child);
    }
  }
  for (int fd : {from_child, to_child, errors_from_child}) {
    if (fd >= 0) close(fd);
  }
  int status = 0;
  // A child may close its output well before it ends, so the wait polls against the same deadline
  // as the loop above.
  while (wait4(child, &status, WNOHANG, &result.usage) == 0) {
    if (seconds_since(start) > pipes.deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      // status stays empty here, which is how the caller learns that the child was killed at the
      // deadline.
      return result;
    }
    usleep(1000);
  }
  result.seconds = seconds_since(start);
  result.status = status;
  return result;
}

}  // namespace mudfangs::harness
