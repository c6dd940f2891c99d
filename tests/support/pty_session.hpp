#pragma once

// The real executable from the outside: on a pseudo-terminal read back through libvterm, or on
// pipes. Used by the end-to-end tests, the benchmarks and anything else that plays the built game.

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/screen.hpp"
#include "support/temp_folder.hpp"

namespace mudfangs::harness {

// Long enough for a loaded two-core machine running the sanitised build; every wait ends by then.
inline constexpr double deadline_seconds = 30.0;

struct Window {
  int rows = screen_rows;
  int cols = screen_cols;
};

enum class Shell {
  none,         // the game is the session leader of the pty, as in a terminal that runs it alone
  job_control,  // a small job-control shell starts it, so Ctrl-Z can stop it, "bg" run it in the
                // background and "fg" bring it back
};

// How a child is started. Every child gets HOME and XDG_STATE_HOME in a fresh temporary folder
// (removed with the session) and TERM=xterm, unless `env` names them. A program named without a
// '/' is looked for on PATH.
struct Launch {
  std::string program = game_executable();
  std::vector<std::string> args{};  // after the program's name
  // Set over the inherited environment; a value of nothing unsets the variable.
  std::vector<std::pair<std::string, std::optional<std::string>>> env{};
  Window window{};
  Shell shell = Shell::none;
  // Standard error to a pipe of its own (stderr_text, or a piped run's errors) instead of the
  // pty or the caller's.
  bool stderr_apart = false;
  // Preloaded; it reports each read of the keyboard on fd 3 (bench/io_events.c), for next_read.
  std::string io_shim{};
  // Run in the child just before the exec, its signals at their defaults: hands the program
  // descriptors or signal dispositions other than a terminal running it alone would.
  std::function<void()> in_child{};

  static std::string game_executable();  // the mudfangs built with this harness
};

// The game's palette number as the ANSI colour index a terminal shows (blue is 1 here, 4 there).
int ansi_index(int palette_colour);

// libvterm standing for the player's terminal: bytes in, cells, colours and the cursor out.
class Emulator {
 public:
  explicit Emulator(Window window = {});
  ~Emulator();
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void feed(std::string_view bytes);
  void resize(Window window);

  Window window() const { return window_; }
  std::string row(int row) const;  // 1-based; trailing blanks trimmed
  // Every row at full width, one after the other, so text that wrapped reads on unbroken.
  std::string text() const;
  int foreground(int row, int col) const;  // ANSI index, or -1 for the default colour
  int background(int row, int col) const;
  std::pair<int, int> cursor() const;  // 1-based
  // The text left of the cursor on its row.
  std::string before_cursor() const;
  bool cursor_visible() const { return cursor_visible_; }
  VTermState* state() const { return vterm_obtain_state(vt_); }
  // Empty when the 80 by 25 area agrees with the model in every character, colour and (if asked)
  // the cursor, and everything outside it is blank; otherwise the first difference and both
  // screens.
  std::string difference(const Screen& model, bool with_cursor = true) const;
  std::string dump() const;

 private:
  VTermScreenCell cell(int row, int col) const;
  static int on_termprop(VTermProp prop, VTermValue* value, void* self);

  Window window_;
  VTerm* vt_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  bool cursor_visible_ = true;
};

// A child on a pseudo-terminal of the launch's size, its output fed into the emulator. Input is
// typed as raw bytes.
class PtySession {
 public:
  explicit PtySession(const Launch& launch = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Queued and written as the pty takes it, while the game's output keeps being read.
  void type(std::string_view bytes);
  // Pumps output into the emulator until ready() holds or the deadline passes.
  bool wait_for(const std::function<bool()>& ready, double seconds = deadline_seconds);
  // Each waits until the screen shows it, and fails as soon as the screen has settled without it
  // (the game asleep with every typed byte read and nothing more on its way), or at the deadline.
  bool wait_for_text(std::string_view text);
  bool wait_for_screen(const Screen& model, bool with_cursor = true);
  // With an io shim: waits until the game comes to its next read of the keyboard with all it
  // wrote before it in; the write calls it made since the previous read. Nothing once it has
  // ended (its remaining output is in then).
  std::optional<unsigned long> next_read();
  // The bytes the terminal received since the last take_output.
  const std::string& output() const { return output_; }
  std::string take_output();
  // The child's wait status once it has ended and all of its output is in, or nothing at the
  // deadline.
  std::optional<int> wait_exit();
  const rusage& usage() const { return usage_; }  // the child's, once wait_exit has it

  void resize(Window window);  // the kernel sends the game SIGWINCH when the size changes
  // Closes the terminal under the game, as closing its window does.
  void hang_up();
  void send_signal(int signal_number) const;
  pid_t game_pid() const { return game_; }  // the game itself, under the job shell too
  // The process group in the terminal's foreground, as its master side sees it.
  pid_t foreground_group() const;
  termios settings_now() const;
  const termios& settings_before() const { return before_; }
  Emulator& screen() { return screen_; }
  const std::string& stderr_text() const { return stderr_; }
  const std::string& home() const { return home_.path(); }  // the fresh HOME and XDG_STATE_HOME
  std::chrono::steady_clock::time_point started() const { return started_; }

 private:
  void pump(int timeout_ms);
  bool check_screen(const std::function<bool()>& ready);
  bool settled();
  void receive(std::string_view bytes);
  void drain();
  bool child_running();

  test::TempFolder home_;
  int master_ = -1;
  int slave_ = -1;  // kept open so output written just before the game ends is never lost
  int stderr_fd_ = -1;
  int events_fd_ = -1;
  pid_t child_ = -1;
  pid_t game_ = -1;  // the game itself, a grandchild under the job shell
  std::optional<int> status_;
  rusage usage_{};
  std::string pending_;
  std::string output_;
  std::string events_;
  std::size_t reported_bytes_ = 0;  // output the shim has reported since the last read
  std::string stderr_;
  termios before_{};
  std::chrono::steady_clock::time_point started_;
  Emulator screen_;
};

// Where a piped child's standard input comes from and where its output goes.
struct PipeOptions {
  std::optional<std::string> input{};  // written through a pipe; nothing: /dev/null
  std::string input_file{};            // read from this file instead, when named
  bool keep_output = true;             // otherwise standard output goes to /dev/null
  double deadline = deadline_seconds;
};
// What became of it.
struct PipedResult {
  std::optional<int> status;  // nothing when the child had not ended by the deadline
  std::string output;         // empty unless kept
  std::string errors;         // its standard error, when the launch keeps it apart
  rusage usage{};             // its own; its peak resident memory counts what it was before exec
  double seconds = 0;
};
PipedResult run_piped(const Launch& launch, const PipeOptions& pipes = {});

// The launch's program started as above, with HOME and XDG_STATE_HOME at home and its
// descriptors as launch.in_child leaves them, for a test that wires the child itself; the
// child's pid, for the caller to reap.
pid_t start_child(const Launch& launch, const std::string& home);

// Equal in every flag, control character and speed.
bool same_settings(const termios& a, const termios& b);

// "exit 0" or "signal 2", for failure messages.
std::string describe_status(int status);

// The model's rows, numbered, for failure messages.
std::string model_dump(const Screen& model);

}  // namespace mudfangs::harness
