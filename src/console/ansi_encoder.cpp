#include "console/ansi_encoder.hpp"

#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

namespace mudfangs {
namespace {

// Each colour's sequence, "\x1b[3Nm" or "\x1b[9Nm", made from its ANSI colour.
constexpr std::size_t colour_sequence_size = 5;
constexpr auto colour_sequences = [] {
  std::array<std::array<char, colour_sequence_size>, ansi_colour_of.size()> all{};
  for (std::size_t colour = 0; colour < all.size(); ++colour) {
    const int ansi = ansi_colour_of[colour];
    all[colour] = {'\x1b', '[', ansi < 8 ? '3' : '9', static_cast<char>('0' + ansi % 8), 'm'};
  }
  return all;
}();

// Runs and sequences up to this long are copied by copy_short.
constexpr std::size_t short_bytes = 96;

// Copies size <= short_bytes bytes by moves of a fixed size, which the compiler makes in line
// rather than calling memcpy for a few dozen bytes: two that overlap cover any size between, and
// three single bytes any size up to 3.
inline void copy_short(char* to, const char* from, std::size_t size) {
  if (size >= 16) {
    if (size >= 32) {
      std::memcpy(to, from, 32);
      if (size > 64) std::memcpy(to + 32, from + 32, 32);
      std::memcpy(to + size - 32, from + size - 32, 32);
    } else {
      std::memcpy(to, from, 16);
      std::memcpy(to + size - 16, from + size - 16, 16);
    }
  } else if (size >= 4) {
    if (size >= 8) {
      std::memcpy(to, from, 8);
      std::memcpy(to + size - 8, from + size - 8, 8);
    } else {
      std::memcpy(to, from, 4);
      std::memcpy(to + size - 4, from + size - 4, 4);
    }
  } else if (size > 0) {
    to[0] = from[0];
    to[size / 2] = from[size / 2];
    to[size - 1] = from[size - 1];
  }
}

}  // namespace

inline void AnsiEncoder::append(std::string_view bytes) {
  if (used_ + bytes.size() > out_.size()) {
    append_after_sending(bytes);
  } else if (bytes.size() <= short_bytes) {
    copy_short(out_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  } else {
    std::memcpy(out_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
}

void AnsiEncoder::append_after_sending(std::string_view bytes) {
  send();
  if (bytes.size() > out_.size()) {
    sink_.send(bytes);  // larger than the whole buffer: straight through, after what was buffered
    return;
  }
  std::memcpy(out_.data(), bytes.data(), bytes.size());
  used_ = bytes.size();
}

void AnsiEncoder::append_raw(std::string_view bytes) {
  append(bytes);
}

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
  term_row_ = -1;  // matches no row: every run takes the general path, which draws nothing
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
  const std::string_view bytes = take(screen);
  if (!bytes.empty()) sink_.send(bytes);
}

void AnsiEncoder::send() {
  if (used_ > 0) sink_.send(std::string_view(out_.data(), used_));
  used_ = 0;
  settle();
}

void AnsiEncoder::move_to(int row, int col) {
  if (row == term_row_ && col == term_col_) return;
  if (next_row_start(row, col)) {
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
  append({colour_sequences[colour & 15].data(), colour_sequence_size});
  term_colour_ = colour;
}

void AnsiEncoder::on_clear(std::uint8_t) {
  if (paused_) return;
  // What was drawn since the last send would be erased before anyone saw it: drop it. Erasing
  // fills with the black background whatever the foreground colour.
  used_ = settled_;
  term_colour_ = settled_colour_;
  term_row_ = 1;
  term_col_ = 1;
  append("\x1b[H\x1b[2J");
}

// The path of most runs drawn, kept in line and free of calls: a run that follows the last one,
// or starts the next row, in the colour in force, with room for it before the buffer is due to
// be sent. Every other run takes the general path.
inline void AnsiEncoder::draw(int row, int col, std::uint8_t colour, std::string_view text) {
  const std::size_t size = text.size();
  const int end = col + static_cast<int>(size);
  // A run that ends within the row is no longer than a row, which copy_short takes.
  static_assert(screen_cols <= short_bytes);
  // While paused, term_row_ is -1: no run follows the last or starts the next row.
  if ((colour == term_colour_ || !colours_) && end <= screen_cols && used_ + size + 2 <= send_at) {
    char* at = out_.data() + used_;
    if (row == term_row_ && col == term_col_) {
      copy_short(at, text.data(), size);
      used_ += size;
      term_col_ = end;
      return;
    }
    if (next_row_start(row, col)) {
      at[0] = '\r';
      at[1] = '\n';
      copy_short(at + 2, text.data(), size);
      used_ += size + 2;
      term_row_ = row;
      term_col_ = end;
      return;
    }
  }
  draw_anywhere(row, col, colour, text);
}

// Out of line, so that the path above needs no registers saved.
[[gnu::noinline]] void AnsiEncoder::draw_anywhere(int row, int col, std::uint8_t colour,
                                                  std::string_view text) {
  if (paused_) return;
  if (row != term_row_ || col != term_col_) move_to(row, col);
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

void AnsiEncoder::on_text(int row, int col, std::uint8_t colour, std::string_view text) {
  draw(row, col, colour, text);
}

void AnsiEncoder::on_line(int row, int col, std::uint8_t colour, std::string_view text) {
  draw(row, col, colour, text);
}

void AnsiEncoder::on_scroll() {
  if (paused_) return;
  if (term_row_ != text_rows) move_to(text_rows, 1);
  append("\r\n");  // a line feed at the bottom of the scroll region scrolls rows 1 to 24
  term_col_ = 1;
}

}  // namespace mudfangs
