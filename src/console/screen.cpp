#include "console/screen.hpp"

#include <algorithm>
#include <cstring>

namespace mudfangs {

namespace {

// A blank row in each colour, copied in rather than filled cell by cell.
constexpr auto blank_rows = [] {
  std::array<std::array<Cell, screen_cols>, 16> rows{};
  for (std::size_t colour = 0; colour < rows.size(); ++colour) {
    rows[colour].fill(Cell{' ', static_cast<std::uint8_t>(colour)});
  }
  return rows;
}();

}  // namespace

void Screen::fill_rows(int first, int count, std::uint8_t colour) {
  const auto& blank = blank_rows[colour & 15];
  for (int row = first; row < first + count; ++row) {
    std::memcpy(&cells_[index(row, 1)], blank.data(), sizeof blank);
  }
}

void Screen::clear() {
  fill_rows(1, colour_ == blank_colour_ ? used_rows_ : screen_rows, colour_);
  used_rows_ = 0;
  blank_colour_ = colour_;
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
    const std::size_t room = static_cast<std::size_t>(screen_cols - col_ + 1);
    const std::size_t length = std::min(room, text.size());
    std::array<char, screen_cols> run;
    std::memcpy(run.data(), text.data(), length);
    // Only printable ASCII reaches the screen, so the model and a real terminal always agree.
    for (std::size_t i = 0; i < length; ++i) {
      const char ch = run[i];
      run[i] = ch >= ' ' && ch <= '~' ? ch : '?';
    }
    Cell* const cells = &cells_[index(row_, col_)];
    for (std::size_t i = 0; i < length; ++i) cells[i] = Cell{run[i], colour_};
    used_rows_ = std::max(used_rows_, row_);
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
  std::memmove(&cells_[index(1, 1)], &cells_[index(2, 1)],
               sizeof(Cell) * screen_cols * (text_rows - 1));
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
  cells_[index(row_, col_)] = Cell{' ', colour_};
  used_rows_ = std::max(used_rows_, row_);
  if (listener_) listener_->on_text(row_, col_, colour_, " ");
}

std::string Screen::text(int row) const {
  const Cell* const cells = &cells_[index(row, 1)];
  int width = screen_cols;
  while (width > 0 && cells[width - 1].ch == ' ') --width;
  std::string line(static_cast<std::size_t>(width), ' ');
  for (int col = 0; col < width; ++col) line[static_cast<std::size_t>(col)] = cells[col].ch;
  return line;
}

int Screen::last_used_row() const {
  for (int row = used_rows_; row >= 1; --row) {
    const Cell* const cells = &cells_[index(row, 1)];
    if (std::any_of(cells, cells + screen_cols, [](const Cell& cell) { return cell.ch != ' '; }))
      return row;
  }
  return 0;
}

}  // namespace mudfangs
