#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "console/key_reader.hpp"
#include "console/keyboard.hpp"
#include "console/screen.hpp"
#include "console/screen_to_lines.hpp"
#include "platform/byte_io.hpp"

namespace mudfangs {

// The game as a plain stream of lines, for screen readers, dumb terminals, pipes and files: no
// escape sequence, no cursor addressing, no colour. The screen model still runs behind it; the
// screen-to-lines converter turns its writes into lines, and this drops their colour. Input is read
// as the terminal's own line mode delivers it, which echoes it; input that is no terminal, or a
// terminal's when the output goes elsewhere, is echoed here after its prompt, so that a transcript
// shows the whole dialogue.
class PlainLines final : public Keyboard, private LineSink {
 public:
  PlainLines(int in_fd, int out_fd);
  ~PlainLines();
  PlainLines(const PlainLines&) = delete;
  PlainLines& operator=(const PlainLines&) = delete;

  void start(const Screen& screen);
  // Ends an unfinished line and writes everything buffered. Safe to call more than once.
  void finish();
  // Why the stream stopped early: the first read or write that failed, if any did.
  const std::optional<IoFailure>& failure() const { return failure_; }

  Key next_key() override;
  KeyRun next_keys() override;
  // Where the model's writes go: the screen-to-lines converter, whose lines this writes out.
  ScreenListener& display() { return to_lines_; }

 private:
  void on_run(std::uint8_t colour, std::string_view text, Run run) override;
  void on_break(Break kind) override;
  void on_line(std::uint8_t colour, std::string_view text, Run run) override;
  // A run or a line that fills the buffer to where it is written out: apart, so that the common
  // way of on_run and on_line saves no registers.
  [[gnu::noinline]] void run_the_long_way(std::string_view text);
  [[gnu::noinline]] void line_the_long_way(std::string_view text);
  // Bytes read into the key reader's buffer, 0 once the input has ended or failed.
  std::size_t fill(char* buffer, std::size_t size);
  void write_out();
  void write_out_failed();
  void append(std::string_view text);

  int in_fd_;
  int out_fd_;
  // Told of each run directly: this class is final.
  friend class ScreenToLinesFor<PlainLines>;
  ScreenToLinesFor<PlainLines> to_lines_{*this};
  // Written out once it passes send_at however much input is piped in between two reads; the
  // room beyond it takes any single run.
  static constexpr std::size_t send_at = 1 << 13;
  std::array<char, send_at + 512> out_;
  std::size_t used_ = 0;
  bool output_failed_ = false;
  std::optional<IoFailure> failure_;
  KeyReader keys_;
};

}  // namespace mudfangs
