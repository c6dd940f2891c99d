#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "console/key_decoder.hpp"
#include "console/keyboard.hpp"
#include "console/screen.hpp"

namespace mudfangs {

// The real terminal: mirrors the screen model with ANSI sequences into one buffer that is written
// before each blocking read, and reads keys in raw mode. It takes its descriptors from its caller
// and hands the terminal back as it found it on every way out.
class Terminal final : public Keyboard, public ScreenListener {
 public:
  Terminal(int in_fd, int out_fd);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Enters raw mode, registers the restore for every way out and, on a terminal smaller than the
  // game's screen, asks for a larger one. False when the input ended meanwhile.
  bool start(const Screen& screen);
  // Writes what is buffered, then restores the terminal. Safe to call more than once.
  void finish();

  Key next_key() override;
  void on_clear(std::uint8_t colour) override;
  void on_put(int row, int col, Cell cell) override;
  void on_scroll() override;

 private:
  int read_byte();
  void flush();
  void write_out();
  void move_to(int row, int col);
  void use_colour(std::uint8_t colour);
  void enter_game_mode();
  // Marks the end of what must reach the terminal even if a clear follows.
  void settle();
  void redraw();
  void prepare_restore();
  bool wait_for_size();

  int in_fd_;
  int out_fd_;
  const Screen* screen_ = nullptr;
  std::string out_;
  std::size_t settled_ = 0;
  int settled_colour_ = -1;
  std::array<char, 4096> in_{};
  std::size_t in_len_ = 0;
  std::size_t in_pos_ = 0;
  bool input_ended_ = false;
  bool drawing_ = false;  // the game's screen is up; before that only the size message shows
  int term_row_ = 0;      // where the real cursor stands; 0 when unknown
  int term_col_ = 0;
  int term_colour_ = -1;
  KeyDecoder decoder_;
};

}  // namespace mudfangs
