#include "console/ansi_encoder.hpp"

#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

namespace mudfangs {
namespace {

// The palette's order (black, blue, green, cyan, red, ...) against ANSI's foreground codes.
constexpr std::array<std::string_view, 16> colour_sequence{
    "\x1b[30m", "\x1b[34m", "\x1b[32m", "\x1b[36m", "\x1b[31m", "\x1b[35m", "\x1b[33m", "\x1b[37m",
    "\x1b[90m", "\x1b[94m", "\x1b[92m", "\x1b[96m", "\x1b[91m", "\x1b[95m", "\x1b[93m", "\x1b[97m"};

}  // namespace

void AnsiEncoder::start_game_screen() {
  if (colours_) append("\x1b[0;40m");  // the black background
  append("\x1b[1;24r");                // rows 1 to 24 scroll
  term_row_ = 0;
  term_colour_ = -1;
  drawing_ = true;
  paused_ = false;
  settle();
}

void AnsiEncoder::pause_drawing() {
  used_ = 0;
  drawing_ = false;
  paused_ = true;
  settle();
}

void AnsiEncoder::redraw(const Screen& screen) {
  used_ = 0;  // all of it is drawn again
  start_game_screen();
  use_colour(screen.colour());
  append("\x1b[H\x1b[2J");
  term_row_ = 1;
  term_col_ = 1;
  for (int row = 1; row <= screen_rows; ++row) {
    const int width = static_cast<int>(screen.text(row).size());
    for (int col = 1; col <= width;) {
      // One run for each stretch of one colour.
      const std::uint8_t colour = screen.at(row, col).colour;
      std::string run;
      for (; col <= width && screen.at(row, col).colour == colour; ++col) {
        run += screen.at(row, col).ch;
      }
      on_text(row, col - static_cast<int>(run.size()), colour, run);
    }
  }
}

void AnsiEncoder::flush(const Screen& screen) {
  if (drawing_ && (screen.row() != term_row_ || screen.col() != term_col_)) {
    move_to(screen.row(), screen.col());
  }
  send();
}

void AnsiEncoder::send() {
  if (used_ > 0) sink_.send(std::string_view(out_.data(), used_));
  used_ = 0;
  settle();
}

void AnsiEncoder::append(std::string_view bytes) {
  reserve(bytes.size());
  if (bytes.size() > out_.size()) {
    sink_.send(bytes);  // larger than the whole buffer: straight through, after what was buffered
    return;
  }
  std::memcpy(out_.data() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

void AnsiEncoder::settle() {
  settled_ = used_;
  settled_colour_ = term_colour_;
}

void AnsiEncoder::move_to(int row, int col) {
  if (row == term_row_ && col == term_col_) return;
  if (term_row_ != 0 && row == term_row_ + 1 && row <= text_rows && col == 1) {
    append("\r\n");
  } else {
    // Formatted straight into the buffer: "\x1b[" row ";" col "H" takes at most 10 bytes.
    reserve(16);
    char* const last = out_.data() + out_.size();
    char* end = out_.data() + used_;
    *end++ = '\x1b';
    *end++ = '[';
    end = std::to_chars(end, last, row).ptr;
    *end++ = ';';
    end = std::to_chars(end, last, col).ptr;
    *end++ = 'H';
    used_ = static_cast<std::size_t>(end - out_.data());
  }
  term_row_ = row;
  term_col_ = col;
}

void AnsiEncoder::use_colour(std::uint8_t colour) {
  if (!colours_ || colour == term_colour_) return;
  append(colour_sequence[colour & 15]);
  term_colour_ = colour;
}

void AnsiEncoder::on_clear(std::uint8_t) {
  if (paused_) return;
  // What was drawn since the last send would be erased before anyone saw it: drop it. Erasing
  // fills with the black background whatever the foreground colour.
  used_ = settled_;
  term_colour_ = settled_colour_;
  append("\x1b[H\x1b[2J");
  term_row_ = 1;
  term_col_ = 1;
}

void AnsiEncoder::on_text(int row, int col, std::uint8_t colour, std::string_view text) {
  if (paused_) return;
  if (row != term_row_ || col != term_col_) move_to(row, col);  // most runs follow the last
  use_colour(colour);
  append(text);
  const int end = col + static_cast<int>(text.size());
  if (end <= screen_cols) {
    term_col_ = end;
  } else {
    term_row_ = 0;  // terminals differ at the right margin; place the cursor afresh next time
  }
  if (used_ > send_at) send();
}

void AnsiEncoder::on_scroll() {
  if (paused_) return;
  if (term_row_ != text_rows) move_to(text_rows, 1);
  append("\r\n");  // a line feed at the bottom of the scroll region scrolls rows 1 to 24
  term_col_ = 1;
}

}  // namespace mudfangs
