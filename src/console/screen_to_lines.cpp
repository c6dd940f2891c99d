#include "console/screen_to_lines.hpp"

#include <algorithm>
#include <cstring>

namespace mudfangs {
namespace {

constexpr std::string_view blank_row(
    "                                                                                ");
static_assert(blank_row.size() == screen_cols);

}  // namespace

void ScreenToLines::start_reading() {
  if (screen_ == nullptr) return;
  reading_ = true;
  typed_row_ = screen_->row();
  typed_col_ = screen_->col();
  typed_length_ = 0;
}

void ScreenToLines::finish() {
  if (reading_) {
    reading_ = false;
    line_open_ = false;
    end_typed_line();
    return;
  }
  if (line_open_) end_line();
}

void ScreenToLines::end_line(LineSink::Break kind) {
  sink_.on_break(kind);
  line_open_ = false;
}

void ScreenToLines::spaces(int count, std::uint8_t colour) {
  if (count <= 0) return;
  sink_.on_run(colour, blank_row.substr(0, static_cast<std::size_t>(count)), LineSink::Run::shown);
}

void ScreenToLines::go_to(int row, int col, std::uint8_t colour) {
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

void ScreenToLines::on_clear(std::uint8_t) {
  if (line_open_) end_line();
  if (started_) end_line(LineSink::Break::clear);  // screens stay apart, and nothing is said twice
  row_ = 1;
  col_ = 1;
}

void ScreenToLines::on_text(int row, int col, std::uint8_t colour, std::string_view text) {
  if (reading_) {
    // The echo of a key: the terminal showed it, or the line end will.
    const int offset = typed_offset(row, col);
    if (!echo_ || offset < 0) return;
    const auto at = static_cast<std::size_t>(offset);
    if (at + text.size() > typed_.size()) return;  // past any line the console lets be typed
    std::memcpy(typed_.data() + at, text.data(), text.size());
    typed_length_ = std::max(typed_length_, at + text.size());
    typed_colour_ = colour;
    return;
  }
  // Most runs go on where the last one ended.
  if (!follows(row, col)) go_to(row, col, colour);
  sink_.on_run(colour, text, LineSink::Run::shown);
  started_ = true;
  line_open_ = true;
  col_ += static_cast<int>(text.size());
}

void ScreenToLines::on_scroll() {
  --row_;
  --typed_row_;
}

void ScreenToLines::on_line_end() {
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

void ScreenToLines::on_line(int row, int col, std::uint8_t colour, std::string_view text) {
  if (reading_) {
    if (typed_length_ != 0 || typed_offset(row, col) != 0) {
      on_text(row, col, colour, text);
      on_line_end();
      return;
    }
    // A whole typed line at once, where its first key would go: as on_text and on_line_end
    // would leave it, the typed line being all of the text.
    reading_ = false;
    line_open_ = false;
    started_ = true;
    row_ = row + 1;
    col_ = 1;
    typed_colour_ = colour;
    if (echo_) sink_.on_line(colour, text, LineSink::Run::typed);
    return;
  }
  // As on_text, then on_line_end, which finds the output where the run left it.
  if (!follows(row, col)) go_to(row, col, colour);
  started_ = true;
  line_open_ = false;
  row_ = row + 1;
  col_ = 1;
  sink_.on_line(colour, text, LineSink::Run::shown);
}

void ScreenToLines::end_typed_line() {
  int end = 0;
  if (echo_ && screen_ != nullptr) {
    end = std::min(typed_offset(screen_->row(), screen_->col()), static_cast<int>(typed_length_));
  }
  if (end <= 0) return sink_.on_break(LineSink::Break::line);
  sink_.on_line(typed_colour_, std::string_view(typed_.data(), static_cast<std::size_t>(end)),
                LineSink::Run::typed);
}

}  // namespace mudfangs
