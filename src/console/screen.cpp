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
  // Only printable ASCII reaches the screen, so the model and a real terminal always agree.
  const Cell cell{ch >= ' ' && ch <= '~' ? ch : '?', colour_};
  cells_[row_ - 1][col_ - 1] = cell;
  if (listener_) listener_->on_put(row_, col_, cell);
  if (++col_ > screen_cols) next_row();
}

void Screen::write(std::string_view text) {
  for (char ch : text) put(ch);
}

void Screen::line_end() {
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
  const Cell blank{' ', colour_};
  cells_[row_ - 1][col_ - 1] = blank;
  if (listener_) listener_->on_put(row_, col_, blank);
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
