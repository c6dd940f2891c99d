#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
// out; with echo on, the typed line follows its prompt once it is entered. Sink is the sink's own
// class where it is final, so that each run reaches it without a virtual call (the plain stream,
// where that is most of the work), or LineSink.
template <typename Sink>
class ScreenToLinesFor final : public ScreenListener {
 public:
  explicit ScreenToLinesFor(Sink& sink) : sink_(sink) {}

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
  // The rarer ways of on_text and on_line, apart so that their common ones save no registers:
  // a typed key's echo, a run or a line elsewhere than the output stands, a typed line that
  // came key by key.
  [[gnu::noinline]] void typed_text(int row, int col, std::uint8_t colour, std::string_view text);
  [[gnu::noinline]] void moved_text(int row, int col, std::uint8_t colour, std::string_view text);
  [[gnu::noinline]] void moved_line(int row, int col, std::uint8_t colour, std::string_view text);
  [[gnu::noinline]] void typed_line(int row, int col, std::uint8_t colour, std::string_view text);
  // Starts the output where the model writes next: on the same line, or on a new one.
  [[gnu::noinline]] void go_to(int row, int col, std::uint8_t colour);
  // The output stands where the model writes next: go_to would send nothing.
  bool follows(int row, int col) const {
    return row == row_ && col == col_ && (line_open_ || col == 1);
  }
  void end_line(LineSink::Break kind = LineSink::Break::line);
  // A run written where the output stands.
  void run_here(std::uint8_t colour, std::string_view text) {
    started_ = true;
    line_open_ = true;
    col_ += static_cast<int>(text.size());
    sink_.on_run(colour, text, LineSink::Run::shown);
  }
  // Where the output stands once a whole line was written at this row: at the next one's start.
  void past_line(int row) {
    started_ = true;
    line_open_ = false;
    row_ = row + 1;
    col_ = 1;
  }
  void spaces(int count, std::uint8_t colour);
  // What the model shows of the line being typed, from where its first key went to the cursor
  // (with echo on), and the line end after it.
  void end_typed_line();
  // How far the cell at row and col lies past where the line's first key went.
  int typed_offset(int row, int col) const {
    return (row - typed_row_) * screen_cols + (col - typed_col_);
  }

  // What a run of blanks is cut from.
  static constexpr std::string_view blank_row{
      "                                                                                "};
  static_assert(blank_row.size() == screen_cols);

  Sink& sink_;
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

template <typename Sink>
void ScreenToLinesFor<Sink>::start_reading() {
  if (screen_ == nullptr) return;
  reading_ = true;
  typed_row_ = screen_->row();
  typed_col_ = screen_->col();
  typed_length_ = 0;
}

template <typename Sink>
void ScreenToLinesFor<Sink>::finish() {
  if (reading_) {
    reading_ = false;
    line_open_ = false;
    end_typed_line();
    return;
  }
  if (line_open_) end_line();
}

template <typename Sink>
void ScreenToLinesFor<Sink>::end_line(LineSink::Break kind) {
  sink_.on_break(kind);
  line_open_ = false;
}

template <typename Sink>
void ScreenToLinesFor<Sink>::spaces(int count, std::uint8_t colour) {
  if (count <= 0) return;
  sink_.on_run(colour, blank_row.substr(0, static_cast<std::size_t>(count)), LineSink::Run::shown);
}

template <typename Sink>
void ScreenToLinesFor<Sink>::go_to(int row, int col, std::uint8_t colour) {
  const bool wrapped = col == 1 && col_ > screen_cols && row == row_ + 1;
  if (line_open_ && (wrapped || (row == row_ && col >= col_))) {
    spaces(col - (wrapped ? 1 : col_), colour);
  } else {
    const int next_row = line_open_ ? row_ + 1 : row_;
    if (line_open_) end_line();
    if (row > next_row && started_) end_line();  // rows left blank become one empty line
    spaces(col - 1, colour);
  }
  row_ = row;
  col_ = col;
}

template <typename Sink>
void ScreenToLinesFor<Sink>::on_clear(std::uint8_t) {
  if (line_open_) end_line();
  if (started_) end_line(LineSink::Break::clear);  // screens stay apart, and nothing is said twice
  row_ = 1;
  col_ = 1;
}

template <typename Sink>
void ScreenToLinesFor<Sink>::on_text(int row, int col, std::uint8_t colour, std::string_view text) {
  if (reading_) return typed_text(row, col, colour, text);
  // Most runs go on where the last one ended.
  if (!follows(row, col)) return moved_text(row, col, colour, text);
  run_here(colour, text);
}

template <typename Sink>
void ScreenToLinesFor<Sink>::moved_text(int row, int col, std::uint8_t colour,
                                        std::string_view text) {
  go_to(row, col, colour);
  run_here(colour, text);
}

template <typename Sink>
void ScreenToLinesFor<Sink>::typed_text(int row, int col, std::uint8_t colour,
                                        std::string_view text) {
  // The echo of a key: the terminal showed it, or the line end will.
  const int offset = typed_offset(row, col);
  if (!echo_ || offset < 0) return;
  const auto at = static_cast<std::size_t>(offset);
  if (at + text.size() > typed_.size()) return;  // past any line the console lets be typed
  std::memcpy(typed_.data() + at, text.data(), text.size());
  typed_length_ = std::max(typed_length_, at + text.size());
  typed_colour_ = colour;
}

template <typename Sink>
void ScreenToLinesFor<Sink>::on_scroll() {
  --row_;
  --typed_row_;
}

template <typename Sink>
void ScreenToLinesFor<Sink>::on_line_end() {
  if (reading_) {
    // The Enter of a typed line. A terminal has echoed it already, line end and all.
    reading_ = false;
    if (echo_) end_typed_line();
    line_open_ = false;
    started_ = true;
  } else {
    if (screen_ != nullptr && !follows(screen_->row(), screen_->col())) {
      go_to(screen_->row(), screen_->col(), screen_->colour());
    }
    started_ = true;
    end_line();
  }
  row_ = (screen_ != nullptr ? screen_->row() : row_) + 1;
  col_ = 1;
}

template <typename Sink>
void ScreenToLinesFor<Sink>::on_line(int row, int col, std::uint8_t colour, std::string_view text) {
  if (reading_) {
    if (typed_length_ != 0 || typed_offset(row, col) != 0)
      return typed_line(row, col, colour, text);
    // A whole typed line at once, where its first key would go: as on_text and on_line_end
    // would leave it, the typed line being all of the text.
    reading_ = false;
    past_line(row);
    typed_colour_ = colour;
    if (echo_) sink_.on_line(colour, text, LineSink::Run::typed);
    return;
  }
  if (!follows(row, col)) return moved_line(row, col, colour, text);
  past_line(row);
  sink_.on_line(colour, text, LineSink::Run::shown);
}

template <typename Sink>
void ScreenToLinesFor<Sink>::moved_line(int row, int col, std::uint8_t colour,
                                        std::string_view text) {
  // As on_text, then on_line_end, which finds the output where the run left it.
  go_to(row, col, colour);
  past_line(row);
  sink_.on_line(colour, text, LineSink::Run::shown);
}

template <typename Sink>
void ScreenToLinesFor<Sink>::typed_line(int row, int col, std::uint8_t colour,
                                        std::string_view text) {
  typed_text(row, col, colour, text);
  on_line_end();
}

template <typename Sink>
void ScreenToLinesFor<Sink>::end_typed_line() {
  int end = 0;
  if (echo_ && screen_ != nullptr) {
    end = std::min(typed_offset(screen_->row(), screen_->col()), static_cast<int>(typed_length_));
  }
  if (end <= 0) return sink_.on_break(LineSink::Break::line);
  sink_.on_line(typed_colour_, std::string_view(typed_.data(), static_cast<std::size_t>(end)),
                LineSink::Run::typed);
}

// Every sink that is not final: the page's, the tests'.
using ScreenToLines = ScreenToLinesFor<LineSink>;
extern template class ScreenToLinesFor<LineSink>;

}  // namespace mudfangs
