#include "platform/plain.hpp"

#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace mudfangs {
namespace {

// Bounds the buffer however much input is piped in between two reads.
constexpr std::size_t send_at = 1 << 13;

}  // namespace

PlainLines::PlainLines(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {}

PlainLines::~PlainLines() {
  finish();
}

void PlainLines::start(const Screen& screen) {
  screen_ = &screen;
  // A terminal echoes what is typed on itself; when the output goes elsewhere (a pipe, a file)
  // the lines must be written there too, or the transcript would lack the answers.
  echo_ = !(isatty(in_fd_) && isatty(out_fd_));
  // A reader that went away is a failed write, reported like any other, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
}

void PlainLines::finish() {
  if (reading_) {
    // The input ended inside a line: what was typed of it, then the line end it never got.
    if (echo_) out_ += typed_so_far();
    reading_ = false;
    line_open_ = true;
  }
  if (line_open_) end_line();
  write_out();
}

void PlainLines::end_line() {
  out_ += '\n';
  line_open_ = false;
}

void PlainLines::go_to(int row, int col) {
  const bool wrapped = col == 1 && col_ > screen_cols && row == row_ + 1;
  if (line_open_ && (wrapped || (row == row_ && col >= col_))) {
    out_.append(static_cast<std::size_t>(col - (wrapped ? 1 : col_)), ' ');
  } else {
    const int next_row = line_open_ ? row_ + 1 : row_;
    if (line_open_) end_line();
    if (row > next_row && started_) end_line();  // rows left blank become one empty line
    out_.append(static_cast<std::size_t>(col - 1), ' ');
  }
  row_ = row;
  col_ = col;
}

void PlainLines::on_clear(std::uint8_t) {
  if (line_open_) end_line();
  if (started_) end_line();  // screens stay apart, and nothing is said twice
  row_ = 1;
  col_ = 1;
}

void PlainLines::on_text(int row, int col, std::uint8_t, std::string_view text) {
  if (reading_) return;  // the echo of a key: the terminal showed it, or the line end will
  go_to(row, col);
  out_ += text;
  started_ = true;
  line_open_ = true;
  col_ += static_cast<int>(text.size());
  if (out_.size() > send_at) write_out();
}

void PlainLines::on_scroll() {
  --row_;
  --typed_row_;
}

void PlainLines::on_line_end() {
  if (reading_) {
    // The Enter of a typed line. A terminal has echoed it already, line end and all.
    reading_ = false;
    if (echo_) {
      out_ += typed_so_far();
      out_ += '\n';
    }
    line_open_ = false;
    started_ = true;
  } else {
    if (screen_ != nullptr) go_to(screen_->row(), screen_->col());
    started_ = true;
    end_line();
  }
  row_ = (screen_ != nullptr ? screen_->row() : row_) + 1;
  col_ = 1;
}

std::string PlainLines::typed_so_far() const {
  std::string typed;
  if (screen_ == nullptr) return typed;
  int row = typed_row_ < 1 ? 1 : typed_row_;
  int col = typed_row_ < 1 ? 1 : typed_col_;
  while (row < screen_->row() || (row == screen_->row() && col < screen_->col())) {
    typed += screen_->at(row, col).ch;
    if (++col > screen_cols) {
      col = 1;
      ++row;
    }
  }
  return typed;
}

Key PlainLines::next_key() {
  if (!reading_ && screen_ != nullptr) {
    reading_ = true;
    typed_row_ = screen_->row();
    typed_col_ = screen_->col();
  }
  if (output_failed_) return {Key::Kind::end_of_input};
  return keys_.next_key([this](char* buffer, std::size_t size) { return fill(buffer, size); });
}

std::size_t PlainLines::fill(char* buffer, std::size_t size) {
  write_out();                   // everything up to the prompt, before the wait
  if (output_failed_) return 0;  // nobody can see the prompt: the game ends here
  const ssize_t count = read_some(in_fd_, buffer, size);
  if (count < 0 && !failure_) failure_ = IoFailure{"read standard input", errno};
  return count > 0 ? static_cast<std::size_t>(count) : 0;
}

void PlainLines::write_out() {
  if (!output_failed_ && !write_all(out_fd_, out_)) {
    output_failed_ = true;
    if (!failure_) failure_ = IoFailure{"write standard output", errno};
  }
  out_.clear();
}

}  // namespace mudfangs
