#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "console/ansi_encoder.hpp"
#include "console/key_decoder.hpp"
#include "console/keyboard.hpp"
#include "console/screen.hpp"

namespace mudfangs {

// The real terminal: mirrors the screen model through the ANSI encoder, whose buffer is written
// before each blocking read, and reads keys in raw mode. It takes its descriptors from its caller
// and hands the terminal back as it found it on every way out.
class Terminal final : public Keyboard, private ByteSink {
 public:
  // Without colours, everything shows in the terminal's own (for NO_COLOR).
  Terminal(int in_fd, int out_fd, bool colours = true);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Enters raw mode, registers the restore for every way out and, on a terminal smaller than the
  // game's screen, asks for a larger one. False when the input ended meanwhile.
  bool start(const Screen& screen);
  // Writes what is buffered, then restores the terminal. Safe to call more than once.
  void finish();

  Key next_key() override;
  // What the screen model tells, for Screen::set_listener.
  ScreenListener& display() { return encoder_; }

 private:
  void send(std::string_view bytes) override;
  int read_byte();
  void flush();
  void redraw();
  void prepare_restore();
  bool wait_for_size();

  int in_fd_;
  int out_fd_;
  const Screen* screen_ = nullptr;
  AnsiEncoder encoder_;
  std::array<char, 4096> in_{};
  std::size_t in_len_ = 0;
  std::size_t in_pos_ = 0;
  bool input_ended_ = false;
  KeyDecoder decoder_;
};

}  // namespace mudfangs
