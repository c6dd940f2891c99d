#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/keyboard.hpp"
#include "console/screen.hpp"
#include "platform/fd_io.hpp"

namespace mudfangs {

// The game as a plain stream of lines, for screen readers, dumb terminals, pipes and files: no
// escape sequence, no cursor addressing, no colour. The screen model still runs behind it; this
// only follows where the model writes. A clear is one empty line, and a move past blank rows
// leaves one. Input is read as the terminal's own line mode delivers it, which echoes it; input
// that is no terminal, or a terminal's when the output goes elsewhere, is echoed here after its
// prompt, so that a transcript shows the whole dialogue.
class PlainLines final : public Keyboard, public ScreenListener {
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
  void on_clear(std::uint8_t colour) override;
  void on_text(int row, int col, std::uint8_t colour, std::string_view text) override;
  void on_scroll() override;
  void on_line_end() override;

 private:
  // Starts the output where the model writes next: on the same line, or on a new one.
  void go_to(int row, int col);
  void end_line();
  // What the model shows of the line being typed: from where its first key went to the cursor.
  std::string typed_so_far() const;
  // Bytes read into the key reader's buffer, 0 once the input has ended or failed.
  std::size_t fill(char* buffer, std::size_t size);
  void write_out();

  int in_fd_;
  int out_fd_;
  const Screen* screen_ = nullptr;
  bool echo_ = false;  // nothing else shows the typed lines where the output goes
  std::string out_;
  bool started_ = false;    // anything written yet
  bool line_open_ = false;  // the last line written has no line end yet
  int row_ = 1;             // the model's row and column that the output has reached
  int col_ = 1;
  bool reading_ = false;  // keys of a line are being handed out; what the model writes is echo
  int typed_row_ = 1;     // where that line's first key went, moved up by each scroll since
  int typed_col_ = 1;
  KeyReader keys_;
  bool output_failed_ = false;
  std::optional<IoFailure> failure_;
};

}  // namespace mudfangs
