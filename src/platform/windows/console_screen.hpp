#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>

#include "console/key_reader.hpp"
#include "console/keyboard.hpp"
#include "console/screen.hpp"
#include "platform/byte_io.hpp"

namespace mudfangs::windows {

// The Windows console: the screen model drawn as cells on a screen buffer of the game's own, made
// active at the start and swapped back on every way out (the end, Ctrl+C, Ctrl+Break, closing the
// window, logoff, shutdown), so the player's window, scrollback, modes and colours come back as
// they were. Each wait for a key first writes the cells that changed since the last one. Keys are
// the console's input events, turned into the bytes a terminal would send and read through the
// same key reader as every other backend's; keys piped in are read as bytes. A failed read or
// write is thrown as IoFailure and kept for failure().
class ConsoleScreen final : public Keyboard {
 public:
  // Without colours, everything shows in the console's own (for NO_COLOR).
  explicit ConsoleScreen(bool colours = true) : colours_(colours) {}
  ~ConsoleScreen() override;
  ConsoleScreen(const ConsoleScreen&) = delete;
  ConsoleScreen& operator=(const ConsoleScreen&) = delete;

  void start(const Screen& screen);
  // Hands the console back. Safe to call more than once.
  void finish() noexcept;
  const std::optional<IoFailure>& failure() const { return failure_; }

  Key next_key() override;

 private:
  [[noreturn]] void fail(const char* what, int error);
  // Bytes read into the key reader's buffer, 0 at the end of piped input.
  std::size_t fill(char* buffer, std::size_t size);
  // The cells that differ from what the console shows, then the cursor.
  void draw();
  // The game screen, or the size message, for the window as it is now.
  void fit_window();
  COORD window_size() const;
  CHAR_INFO cell_at(int row, int col) const;

  bool colours_;
  const Screen* screen_ = nullptr;
  HANDLE input_ = INVALID_HANDLE_VALUE;
  HANDLE own_ = INVALID_HANDLE_VALUE;  // the game's screen buffer
  bool input_is_console_ = false;
  WORD plain_attributes_ = 7;  // the console's own colours, for NO_COLOR and the size message
  COORD window_{};
  bool game_shown_ = false;  // otherwise the size message stands
  // What the console shows of the game screen; nothing is known after a start or a refit.
  std::array<CHAR_INFO, std::size_t{screen_rows} * screen_cols> shown_{};
  bool shown_known_ = false;
  COORD cursor_{-1, -1};
  std::string typed_;  // keys read but not yet handed on: held while the size message stands
  std::optional<IoFailure> failure_;
  KeyReader keys_;
};

}  // namespace mudfangs::windows
