#pragma once

#include <termios.h>

#include <csignal>
#include <optional>
#include <string>
#include <string_view>

#include "console/ansi_encoder.hpp"
#include "console/key_reader.hpp"
#include "console/keyboard.hpp"
#include "console/screen.hpp"
#include "platform/fd_io.hpp"

namespace mudfangs {

// The real terminal: mirrors the screen model through the ANSI encoder, whose buffer is written
// before each blocking wait, and reads keys. The terminal it draws on (the output descriptor) is
// put in raw mode, watched for resizes and handed back as it was found on every way out; a game
// that is not in the foreground never touches it. A failed read or write is thrown as IoFailure
// and kept for failure().
class Terminal final : public Keyboard, private ByteSink {
 public:
  // Without colours, everything shows in the terminal's own (for NO_COLOR).
  Terminal(int in_fd, int out_fd, bool colours = true);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Waits to be in the foreground, enters raw mode and registers the restore for every way out.
  // On a window smaller than the game's screen the size message stands until the window is large
  // enough. output_modes: the output's modes, where the caller has just read them.
  void start(const Screen& screen, const termios* output_modes = nullptr);
  // Writes what is buffered, then restores the terminal. Safe to call more than once.
  void finish() noexcept;
  // The first read or write that failed, if any did.
  const std::optional<IoFailure>& failure() const { return failure_; }

  Key next_key() override;
  // What the screen model tells, for Screen::set_listener.
  ScreenListener& display() { return encoder_; }

 private:
  void send(std::string_view bytes) override;
  [[noreturn]] void fail(const char* what, int error);
  // Bytes read into the key reader's buffer, 0 at the end of input.
  std::size_t fill(char* buffer, std::size_t size);
  void flush();
  // In the foreground: raw mode, true. In the background: stops as a job that wants its
  // terminal does and gives false, to be asked again. A terminal that is gone, or that can never
  // be the game's (an orphaned job in the background), is a failure.
  // modes_now: the output's modes, read just before, where the caller has them.
  bool take_terminal(const termios* modes_now = nullptr);
  void ask_for_the_terminal();
  void enter_raw_mode();
  // After a resize or a return to the foreground: raw mode again and the screen drawn afresh,
  // or the size message. False when the game found itself in the background and stopped.
  bool catch_up(bool resumed, bool resized);
  // The game screen (started afresh, or at_start for the first time), or the size message, for
  // the window as it is now.
  void fit_window(bool at_start);
  // The one wait for input or a signal: sleeps until what is watched is ready (or in error, so
  // that the next call on it reports that) or a handler leaves word in the flags. True for the
  // watched descriptor, false for a signal.
  enum class Watch { input, terminal, nothing };
  bool wait(Watch watch);
  // Standard input replaced by a file of the game's own on the same terminal, opened
  // non-blocking, where it is a terminal that can be opened again.
  void read_without_blocking();
  // What can wait until the first screen is out, done before the game first waits: the signals
  // caught later, and standard input read without blocking. Out of line: it runs once per start,
  // and the wait that calls it on every read.
  [[gnu::cold, gnu::noinline]] void before_the_first_wait();
  // One read of the input, at once where it is read without blocking: the count, or -1 with
  // EINTR or EAGAIN for nothing yet, or with the error.
  std::ptrdiff_t read_input(char* buffer, std::size_t size);
  // Builds the restore text into the hand-back's spare slot and puts it in force, when what it
  // must say changed since the last one.
  void prepare_restore();
  // The restore text for the cursor on `row` (0: none), put in force.
  [[gnu::noinline]] void write_restore(int row);

  int in_fd_;
  int out_fd_;
  const Screen* screen_ = nullptr;
  AnsiEncoder encoder_;
  KeyReader keys_;
  termios raw_{};
  bool modes_known_ = false;  // the terminal's own modes have been read, in the foreground
  bool raw_known_ = false;    // and the raw modes, as the terminal holds them
  bool nonblocking_input_ = false;
  bool first_wait_done_ = false;  // since the start
  // The mask while waiting for input, with ppoll(): the one the game was started with. Outside
  // the wait, resizes and resumes are held back, so none can slip in between a look at the flags
  // and the wait.
  sigset_t wait_mask_{};
  int restore_row_ = -1;  // the row of the restore text in force (0: the size message), or -1
  bool output_failed_ = false;
  std::optional<IoFailure> failure_;
};

}  // namespace mudfangs
