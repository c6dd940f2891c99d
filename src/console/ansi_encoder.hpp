#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/screen.hpp"

namespace mudfangs {

// Where the encoded bytes go: a terminal's descriptor, or a terminal emulator in a page.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void send(std::string_view bytes) = 0;
};

// The ANSI colour each of the game's 16 colours is sent as, 0 to 7 by codes 30 to 37 and the
// bright 8 to 15 by 90 to 97: the game numbers its colours in the PC's order (black, blue, green,
// cyan, red, ...), ANSI puts red before blue. The web page takes its palette's order from here.
inline constexpr std::array<std::uint8_t, 16> ansi_colour_of{0, 4,  2,  6,  1, 5,  3,  7,
                                                             8, 12, 10, 14, 9, 13, 11, 15};

// Mirrors the screen model on an ANSI terminal: cursor moves, colour changes (only when the colour
// changes) and text, gathered in one buffer that goes to the sink when flushed. Without colours
// it sends no colour or background sequence at all, and the terminal's own colours show.
class AnsiEncoder final : public ScreenListener {
 public:
  explicit AnsiEncoder(ByteSink& sink, bool colours = true) : sink_(sink), colours_(colours) {}

  // Black background, rows 1 to 24 scrolling; from here on the model's changes are drawn.
  void start_game_screen();
  bool drawing() const { return drawing_; }
  // Drops what is buffered and draws nothing more until the next start or redraw.
  void pause_drawing();
  // The whole screen again from the model, after the terminal lost what it showed.
  void redraw(const Screen& screen);
  // Text outside the game screen (the size message), sent as it is.
  void append_raw(std::string_view bytes);
  // Puts the cursor where the model has it and sends everything buffered.
  void flush(const Screen& screen);
  // As flush, but hands the bytes to the caller to send (they stay valid until the next change);
  // the buffer counts as sent.
  std::string_view take(const Screen& screen) {
    if (drawing_ && (screen.row() != term_row_ || screen.col() != term_col_)) {
      move_to(screen.row(), screen.col());
    }
    const std::string_view bytes(out_.data(), used_);
    used_ = 0;
    settle();
    return bytes;
  }

  void on_clear(std::uint8_t colour) override;
  void on_text(int row, int col, std::uint8_t colour, std::string_view text) override;
  // A terminal needs nothing for the line end: the next run moves the cursor.
  void on_line(int row, int col, std::uint8_t colour, std::string_view text) override;
  void on_scroll() override;

 private:
  void send();
  // Makes room for `size` more bytes, sending what is buffered if need be.
  void reserve(std::size_t size) {
    if (used_ + size > out_.size()) send();
  }
  void append(std::string_view bytes);
  // The rest of append, when the buffer must be sent first to make room.
  [[gnu::noinline]] void append_after_sending(std::string_view bytes);
  void move_to(int row, int col);
  // A run of text where the model put it; on_text and on_line alike.
  void draw(int row, int col, std::uint8_t colour, std::string_view text);
  void draw_anywhere(int row, int col, std::uint8_t colour, std::string_view text);
  // The cursor at the start of the row below the terminal's, known and in the scroll region: a
  // line feed takes it there. Row 1 is below no known row; the rest are 2 to text_rows.
  bool next_row_start(int row, int col) const {
    return col == 1 && row == term_row_ + 1 &&
           static_cast<unsigned>(row - 2) <= static_cast<unsigned>(text_rows - 2);
  }
  void use_colour(std::uint8_t colour);
  // Marks the end of what must reach the terminal even if a clear follows.
  void settle() {
    settled_ = used_;
    settled_colour_ = term_colour_;
  }

  ByteSink& sink_;
  bool colours_;
  // Sent once it passes send_at however much input is piped in between two reads; the room
  // beyond it takes the largest single change without a check of its own.
  static constexpr std::size_t send_at = 1 << 13;
  std::array<char, send_at + 256> out_;
  std::size_t used_ = 0;
  std::size_t settled_ = 0;
  int settled_colour_ = -1;
  bool drawing_ = false;
  bool paused_ = false;
  int term_row_ = 0;  // where the real cursor stands; 0 when unknown, -1 while paused
  int term_col_ = 0;
  int term_colour_ = -1;
};

}  // namespace mudfangs
