#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace mudfangs {

inline constexpr int screen_rows = 25;
inline constexpr int screen_cols = 80;
inline constexpr int text_rows = 24;  // rows 1 to 24 scroll; row 25 never moves

struct Cell {
  char ch = ' ';
  std::uint8_t colour = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Told of every change as it happens, so a terminal can mirror the model.
class ScreenListener {
 public:
  virtual ~ScreenListener() = default;
  virtual void on_clear(std::uint8_t colour) = 0;
  // Cells col to col + text.size() - 1 of row now hold text, all in colour; never past column 80.
  virtual void on_text(int row, int col, std::uint8_t colour, std::string_view text) = 0;
  virtual void on_scroll() = 0;
  // The line was ended on purpose (a printed line, an Enter) rather than wrapped at column 80.
  virtual void on_line_end() {}
  // A printed line that fits on its row: its text, then its line end, told at once (the cursor
  // already stands after the text), so that a listener may take both in one step.
  virtual void on_line(int row, int col, std::uint8_t colour, std::string_view text) {
    on_text(row, col, colour, text);
    on_line_end();
  }
  // False for a listener that never looks back at the cells (a stream of lines): the model then
  // keeps only the cursor and the colour, and its cells stay blank.
  virtual bool needs_cells() const { return true; }
};

// The 25 by 80 text screen: cells, cursor and current colour. Rows and columns count from 1.
class Screen {
 public:
  Screen() { fill_rows(1, screen_rows, colour_); }
  void set_listener(ScreenListener* listener) {
    listener_ = listener;
    cells_kept_ = listener == nullptr || listener->needs_cells();
  }

  void clear();
  void set_color(int colour);
  void move(int row, int col);
  void put(char ch);
  void write(std::string_view text);
  void line_end();
  // write(text), then line_end().
  void write_line(std::string_view text);
  // Steps the cursor back one cell, across a row break if need be, and blanks that cell.
  void erase_back();

  // The cells, the text and the last used row are the model's only while its listener needs the
  // cells (or it has none); otherwise they stay blank.
  Cell at(int row, int col) const {
    return Cell{chars_[index(row, col)], colours_[index(row, col)]};
  }
  int row() const { return row_; }
  int col() const { return col_; }
  std::uint8_t colour() const { return colour_; }
  // The row's characters with trailing blanks trimmed.
  std::string text(int row) const;
  // The lowest row holding anything but blanks, or 0 for an empty screen.
  int last_used_row() const;

 private:
  static std::size_t index(int row, int col) {
    return static_cast<std::size_t>(row - 1) * screen_cols + static_cast<std::size_t>(col - 1);
  }
  void fill_rows(int first, int count, std::uint8_t colour);
  void use_row(int row) { used_rows_ = row > used_rows_ ? row : used_rows_; }
  // Puts a run that fits on the cursor's row where the cursor is (in the cells, where they are
  // kept) and gives what the listener is told: the run with unprintable bytes as blanks.
  std::string_view place(std::string_view run);
  // place's rarer halves, out of line so that the common run through it stays short: the run
  // kept in the cells, and a run with unprintable bytes when they are not.
  std::string_view place_in_cells(std::string_view run);
  std::string_view made_printable(std::string_view run);
  void next_row();
  // Rows 1 to 24 up one, the fresh row 24 blank.
  void scroll_cells();

  // Characters and colours apart, so that a run is copied and a clear filled by plain byte
  // copies and fills, and the listener is handed the run straight from the model.
  static constexpr std::size_t cell_count = std::size_t{screen_rows} * screen_cols;
  std::array<char, cell_count> chars_;
  std::array<std::uint8_t, cell_count> colours_;
  // Every row below used_rows_ holds only blanks in blank_colour_: a clear refills just the rows
  // above it, and the last used row is found without looking at the rest.
  int used_rows_ = 0;
  std::uint8_t blank_colour_ = 7;
  int row_ = 1;
  int col_ = 1;
  std::uint8_t colour_ = 7;
  ScreenListener* listener_ = nullptr;
  bool cells_kept_ = true;
  // A run with a byte that is not printable ASCII, made printable, when no cells are kept.
  std::array<char, screen_cols> scratch_{};
};

}  // namespace mudfangs
