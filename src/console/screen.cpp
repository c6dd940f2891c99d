#include "console/screen.hpp"

#include <algorithm>
#include <cstring>

namespace mudfangs {

void Screen::fill_rows(int first, int count, std::uint8_t colour) {
  if (count <= 0) return;
  const std::size_t start = index(first, 1);
  const std::size_t cells = static_cast<std::size_t>(count) * screen_cols;
  std::memset(&chars_[start], ' ', cells);
  std::memset(&colours_[start], colour, cells);
}

void Screen::clear() {
  fill_rows(1, colour_ == blank_colour_ ? used_rows_ : screen_rows, colour_);
  used_rows_ = 0;
  blank_colour_ = colour_;
  row_ = 1;
  col_ = 1;
  if (listener_) listener_->on_clear(colour_);
}

void Screen::set_color(int colour) {
  colour_ = static_cast<std::uint8_t>(colour & 15);
}

void Screen::move(int row, int col) {
  row_ = std::clamp(row, 1, screen_rows);
  col_ = std::clamp(col, 1, screen_cols);
}

void Screen::put(char ch) {
  write(std::string_view(&ch, 1));
}

void Screen::write(std::string_view text) {
  while (!text.empty()) {
    // The part that fits on the cursor's row, told to the listener as one run.
    const std::size_t length =
        std::min(screen_cols - (static_cast<std::size_t>(col_) - 1), text.size());
    const std::size_t start = index(row_, col_);
    char* const chars = &chars_[start];
    for (std::size_t i = 0; i < length; ++i) {
      // Only printable ASCII reaches the screen, so the model and a real terminal always agree.
      const char ch = text[i];
      chars[i] = ch >= ' ' && ch <= '~' ? ch : '?';
    }
    std::memset(&colours_[start], colour_, length);
    use_row(row_);
    if (listener_) listener_->on_text(row_, col_, colour_, std::string_view(chars, length));
    text.remove_prefix(length);
    col_ += static_cast<int>(length);
    if (col_ > screen_cols) next_row();
  }
}

void Screen::line_end() {
  if (listener_) listener_->on_line_end();
  next_row();
}

void Screen::next_row() {
  col_ = 1;
  if (row_ < text_rows) {
    ++row_;
    return;
  }
  constexpr std::size_t moved = std::size_t{screen_cols} * (text_rows - 1);
  std::memmove(&chars_[index(1, 1)], &chars_[index(2, 1)], moved);
  std::memmove(&colours_[index(1, 1)], &colours_[index(2, 1)], moved);
  fill_rows(text_rows, 1, colour_);
  // Rows 1 to 24 moved up one, and the fresh row 24 is blank in the current colour.
  if (used_rows_ < screen_rows) {
    used_rows_ = colour_ == blank_colour_ ? std::max(used_rows_ - 1, 0) : text_rows;
  }
  row_ = text_rows;
  if (listener_) listener_->on_scroll();
}

void Screen::erase_back() {
  if (col_ > 1) {
    --col_;
  } else if (row_ > 1) {
    --row_;
    col_ = screen_cols;
  } else {
    return;
  }
  chars_[index(row_, col_)] = ' ';
  colours_[index(row_, col_)] = colour_;
  use_row(row_);
  if (listener_) listener_->on_text(row_, col_, colour_, " ");
}

std::string Screen::text(int row) const {
  const char* const chars = &chars_[index(row, 1)];
  std::size_t width = screen_cols;
  while (width > 0 && chars[width - 1] == ' ') --width;
  return std::string(chars, width);
}

int Screen::last_used_row() const {
  for (int row = used_rows_; row >= 1; --row) {
    const char* const chars = &chars_[index(row, 1)];
    if (std::any_of(chars, chars + screen_cols, [](char ch) { return ch != ' '; })) return row;
  }
  return 0;
}

}  // namespace mudfangs
