#include "console/screen.hpp"

#include <algorithm>

namespace mudfangs {

void Screen::clear() {
  for (auto& row : cells_) row.fill(Cell{' ', colour_});
  row_ = 1;
  col_ = 1;
  if (listener_) listener_->on_clear(colour_);
}

void Screen::set_colour(int colour) {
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
    const std::size_t start = static_cast<std::size_t>(col_) - 1;
    const std::size_t length = std::min(screen_cols - start, text.size());
    std::array<char, screen_cols> run;
    auto& cells = cells_[row_ - 1];
    for (std::size_t i = 0; i < length; ++i) {
      // Only printable ASCII reaches the screen, so the model and a real terminal always agree.
      const char ch = text[i] >= ' ' && text[i] <= '~' ? text[i] : '?';
      run[i] = ch;
      cells[start + i] = Cell{ch, colour_};
    }
    if (listener_) listener_->on_text(row_, col_, colour_, std::string_view(run.data(), length));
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
  std::move(cells_.begin() + 1, cells_.begin() + text_rows, cells_.begin());
  cells_[text_rows - 1].fill(Cell{' ', colour_});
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
  cells_[row_ - 1][col_ - 1] = Cell{' ', colour_};
  if (listener_) listener_->on_text(row_, col_, colour_, " ");
}

std::string Screen::text(int row) const {
  std::string line;
  for (const Cell& cell : cells_[row - 1]) line += cell.ch;
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

int Screen::last_used_row() const {
  for (int row = screen_rows; row >= 1; --row) {
    for (const Cell& cell : cells_[row - 1]) {
      if (cell.ch != ' ') return row;
    }
  }
  return 0;
}

}  // namespace mudfangs
