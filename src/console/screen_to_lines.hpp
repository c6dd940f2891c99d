#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/screen.hpp"

namespace mudfangs {

// Where the followed lines go. A run is text in one colour; typed runs are the echo of a line the
// player entered, which a reader of the lines has heard already.
class LineSink {
 public:
  enum class Run : std::uint8_t { shown, typed };
  // What ended a line: a line end of its own, or a cleared screen (the empty line that keeps
  // two screens apart).
  enum class Break : std::uint8_t { line, clear };
  virtual ~LineSink() = default;
  virtual void on_run(std::uint8_t colour, std::string_view text, Run run) = 0;
  virtual void on_break(Break kind) = 0;
  // A run that ends its line, for a sink that takes both in one step.
  virtual void on_line(std::uint8_t colour, std::string_view text, Run run) {
    on_run(colour, text, run);
    on_break(Break::line);
  }
};

// The screen model's writes as a stream of lines, each run in its colour: a clear is one empty
// line, a move past blank rows leaves one, nothing is wrapped at 80 columns, and a prompt waits
// without a line end. While a line is being typed, what the model writes is its echo and is left
// out; with echo on, the typed line follows its prompt once it is entered.
class ScreenToLines final : public ScreenListener {
 public:
  explicit ScreenToLines(LineSink& sink) : sink_(sink) {}

  void start(const Screen& screen, bool echo) {
    screen_ = &screen;
    echo_ = echo;
  }
  // The keys of a line are about to be handed out: from here to its Enter, writes are echo.
  // Asked before every key, and true only at a line's first.
  void begin_reading() {
    if (!reading_) start_reading();
  }
  // Ends an unfinished line: what was typed of it, then the line end it never got.
  void finish();

  void on_clear(std::uint8_t colour) override;
  void on_text(int row, int col, std::uint8_t colour, std::string_view text) override;
  void on_scroll() override;
  void on_line_end() override;
  void on_line(int row, int col, std::uint8_t colour, std::string_view text) override;
  bool needs_cells() const override { return false; }

 private:
  void start_reading();
  // Starts the output where the model writes next: on the same line, or on a new one.
  void go_to(int row, int col, std::uint8_t colour);
  // The output stands where the model writes next: go_to would send nothing.
  bool follows(int row, int col) const {
    return row == row_ && col == col_ && (line_open_ || col == 1);
  }
  void end_line(LineSink::Break kind = LineSink::Break::line);
  void spaces(int count, std::uint8_t colour);
  // What the model shows of the line being typed, from where its first key went to the cursor
  // (with echo on), and the line end after it.
  void end_typed_line();
  // How far the cell at row and col lies past where the line's first key went.
  int typed_offset(int row, int col) const {
    return (row - typed_row_) * screen_cols + (col - typed_col_);
  }

  LineSink& sink_;
  const Screen* screen_ = nullptr;
  bool echo_ = false;
  bool started_ = false;    // anything written yet
  bool line_open_ = false;  // the last line written has no line end yet
  int row_ = 1;             // the model's row and column that the output has reached
  int col_ = 1;
  bool reading_ = false;  // keys of a line are being handed out; what the model writes is echo
  int typed_row_ = 1;     // where that line's first key went, moved up by each scroll since
  int typed_col_ = 1;
  // The echo the model was told of since then, kept as its cells would hold it: a key's character
  // at the cursor, a Backspace's blank one cell back.
  std::array<char, std::size_t{screen_rows} * screen_cols> typed_{};
  std::size_t typed_length_ = 0;
  std::uint8_t typed_colour_ = 0;
};

}  // namespace mudfangs
