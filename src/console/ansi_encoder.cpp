#include "console/ansi_encoder.hpp"

#include <array>
#include <cstdio>

namespace mudfangs {
namespace {

constexpr std::array<int, 16> ansi_colour{30, 34, 32, 36, 31, 35, 33, 37,
                                          90, 94, 92, 96, 91, 95, 93, 97};

// Bounds the buffer however much input is piped in between two reads.
constexpr std::size_t send_at = 1 << 13;

}  // namespace

void AnsiEncoder::start_game_screen() {
  if (colours_) out_ += "\x1b[0;40m";  // the black background
  out_ += "\x1b[1;24r";                // rows 1 to 24 scroll
  term_row_ = 0;
  term_colour_ = -1;
  drawing_ = true;
  paused_ = false;
  settle();
}

void AnsiEncoder::pause_drawing() {
  out_.clear();
  drawing_ = false;
  paused_ = true;
  settle();
}

void AnsiEncoder::redraw(const Screen& screen) {
  out_.clear();  // all of it is drawn again
  start_game_screen();
  use_colour(screen.colour());
  out_ += "\x1b[H\x1b[2J";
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
  if (drawing_) move_to(screen.row(), screen.col());
  send();
}

void AnsiEncoder::send() {
  if (!out_.empty()) sink_.send(out_);
  out_.clear();
  settle();
}

void AnsiEncoder::settle() {
  settled_ = out_.size();
  settled_colour_ = term_colour_;
}

void AnsiEncoder::move_to(int row, int col) {
  if (row == term_row_ && col == term_col_) return;
  if (term_row_ != 0 && row == term_row_ + 1 && row <= text_rows && col == 1) {
    out_ += "\r\n";
  } else {
    char sequence[32];
    std::snprintf(sequence, sizeof sequence, "\x1b[%d;%dH", row, col);
    out_ += sequence;
  }
  term_row_ = row;
  term_col_ = col;
}

void AnsiEncoder::use_colour(std::uint8_t colour) {
  if (!colours_ || colour == term_colour_) return;
  char sequence[8];
  std::snprintf(sequence, sizeof sequence, "\x1b[%dm", ansi_colour[colour & 15]);
  out_ += sequence;
  term_colour_ = colour;
}

void AnsiEncoder::on_clear(std::uint8_t) {
  if (paused_) return;
  // What was drawn since the last send would be erased before anyone saw it: drop it. Erasing
  // fills with the black background whatever the foreground colour.
  out_.resize(settled_);
  term_colour_ = settled_colour_;
  out_ += "\x1b[H\x1b[2J";
  term_row_ = 1;
  term_col_ = 1;
}

void AnsiEncoder::on_text(int row, int col, std::uint8_t colour, std::string_view text) {
  if (paused_) return;
  move_to(row, col);
  use_colour(colour);
  out_ += text;
  const int end = col + static_cast<int>(text.size());
  if (end <= screen_cols) {
    term_col_ = end;
  } else {
    term_row_ = 0;  // terminals differ at the right margin; place the cursor afresh next time
  }
  if (out_.size() > send_at) send();
}

void AnsiEncoder::on_scroll() {
  if (paused_) return;
  if (term_row_ != text_rows) move_to(text_rows, 1);
  out_ += "\r\n";  // a line feed at the bottom of the scroll region scrolls rows 1 to 24
  term_col_ = 1;
}

}  // namespace mudfangs
