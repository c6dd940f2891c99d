#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/screen.hpp"

namespace mudfangs::e2e {

// Long enough for a loaded two-core machine running the sanitised build; every wait ends by then.
inline constexpr double deadline_seconds = 30.0;

struct Window {
  int rows = screen_rows;
  int cols = screen_cols;
};

enum class Launch {
  direct,     // the game is the session leader of the pty, as in a terminal that runs it alone
  job_shell,  // a small job-control shell starts it, so Ctrl-Z can stop it and "fg" resume it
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
  bool cursor_visible() const { return cursor_visible_; }
  VTermState* state() const { return vterm_obtain_state(vt_); }
  // The 80 by 25 area agrees with the model in every character, colour and (if asked) the
  // cursor, and everything outside it is blank.
  ::testing::AssertionResult matches(const Screen& model, bool with_cursor = true) const;
  std::string dump() const;

 private:
  VTermScreenCell cell(int row, int col) const;
  static int on_termprop(VTermProp prop, VTermValue* value, void* self);

  Window window_;
  VTerm* vt_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  bool cursor_visible_ = true;
};

// Run in the child just before it becomes the game: changes its descriptors, signals or
// environment from what a terminal running it alone would hand over.
using ChildSetup = std::function<void()>;

// Replaces this process with the game, its signals at their defaults and no core files, then
// whatever setup changes.
[[noreturn]] void exec_game(const ChildSetup& setup = {});

// The real mudfangs executable on a pseudo-terminal, its output fed into the emulator. Input is
// typed as raw bytes.
class PtyGame {
 public:
  explicit PtyGame(Window window = {}, Launch launch = Launch::direct,
                   const ChildSetup& setup = {});
  ~PtyGame();
  PtyGame(const PtyGame&) = delete;
  PtyGame& operator=(const PtyGame&) = delete;

  // Queued and written as the pty takes it, while the game's output keeps being read.
  void type(std::string_view bytes);
  // Pumps output into the emulator until ready() holds or the deadline passes.
  bool wait_for(const std::function<bool()>& ready, double seconds = deadline_seconds);
  bool wait_for_text(std::string_view text);
  ::testing::AssertionResult wait_for_model(const Screen& model, bool with_cursor = true);
  // The game's wait status once it has ended and all of its output is in, or nothing at the
  // deadline.
  std::optional<int> wait_exit();

  void resize(Window window);
  // Closes the terminal under the game, as closing its window does.
  void hang_up();
  void send_signal(int signal_number) const;
  termios settings_now() const;
  const termios& settings_before() const { return before_; }
  Emulator& screen() { return screen_; }

 private:
  void pump(int timeout_ms);
  void drain();
  bool child_running();

  int master_ = -1;
  int slave_ = -1;  // kept open so output written just before the game ends is never lost
  pid_t child_ = -1;
  pid_t game_ = -1;  // the game itself, a grandchild under the job shell
  std::optional<int> status_;
  std::string pending_;
  termios before_{};
  Emulator screen_;
};

// The model's rows, numbered, for failure messages.
std::string model_dump(const Screen& model);

// Equal in every flag, control character and speed.
bool same_settings(const termios& a, const termios& b);

}  // namespace mudfangs::e2e
