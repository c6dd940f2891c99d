#include "platform/plain.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/input_pending.hpp"

namespace mudfangs {

PlainLines::PlainLines(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {
  hand_out_runs();
}

PlainLines::~PlainLines() {
  finish();
}

void PlainLines::start(const Screen& screen) {
  // A terminal echoes what is typed on itself; when the output goes elsewhere (a pipe, a file)
  // the lines must be written there too, or the transcript would lack the answers.
  to_lines_.start(screen, !(isatty(in_fd_) && isatty(out_fd_)));
}

void PlainLines::finish() {
  to_lines_.finish();
  write_out();
}

void PlainLines::append(std::string_view text) {
  if (used_ + text.size() > out_.size()) write_out();
  if (text.size() > out_.size()) {
    if (!output_failed_ && !write_all(out_fd_, text)) write_out_failed();
    return;
  }
  std::memcpy(out_.data() + used_, text.data(), text.size());
  used_ += text.size();
}

void PlainLines::on_run(std::uint8_t, std::string_view text, Run) {
  if (used_ + text.size() <= send_at) {
    // Most runs: nothing to write out before or after. The colour is dropped.
    std::memcpy(out_.data() + used_, text.data(), text.size());
    used_ += text.size();
    return;
  }
  run_the_long_way(text);
}

void PlainLines::run_the_long_way(std::string_view text) {
  append(text);
  if (used_ > send_at) write_out();
}

void PlainLines::on_break(Break) {
  if (used_ == out_.size()) write_out();
  out_[used_++] = '\n';
}

void PlainLines::on_line(std::uint8_t, std::string_view text, Run) {
  if (used_ + text.size() < send_at) {
    // Most lines: the text and its line end, with nothing to write out before or after.
    std::memcpy(out_.data() + used_, text.data(), text.size());
    used_ += text.size();
    out_[used_++] = '\n';
    return;
  }
  line_the_long_way(text);
}

void PlainLines::line_the_long_way(std::string_view text) {
  // on_run, then on_break, without the second call.
  append(text);
  if (used_ > send_at || used_ == out_.size()) write_out();
  out_[used_++] = '\n';
}

Key PlainLines::next_key() {
  to_lines_.begin_reading();
  if (output_failed_) return {Key::Kind::end_of_input};
  return keys_.next_key([this](char* buffer, std::size_t size) { return fill(buffer, size); });
}

KeyRun PlainLines::next_keys() {
  to_lines_.begin_reading();
  if (output_failed_) return {{}, Key{Key::Kind::end_of_input}};
  return keys_.next_keys([this](char* buffer, std::size_t size) { return fill(buffer, size); });
}

std::size_t PlainLines::fill(char* buffer, std::size_t size) {
  write_out();                   // everything up to the prompt, before the wait
  if (output_failed_) return 0;  // nobody can see the prompt: the game ends here
  about_to_wait([this] { return input_pending(in_fd_); });
  const ssize_t count = read_some(in_fd_, buffer, size);
  if (count < 0 && !failure_) failure_ = IoFailure{"read standard input", errno};
  return count > 0 ? static_cast<std::size_t>(count) : 0;
}

void PlainLines::write_out() {
  if (!output_failed_ && used_ > 0 && !write_all(out_fd_, std::string_view(out_.data(), used_))) {
    write_out_failed();
  }
  used_ = 0;
}

void PlainLines::write_out_failed() {
  output_failed_ = true;
  if (!failure_) failure_ = IoFailure{"write standard output", errno};
}

}  // namespace mudfangs
