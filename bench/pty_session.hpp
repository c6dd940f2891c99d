#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace mudfangs::bench {

// What a terminal of 25 rows by 80 columns shows, as text.
struct ScreenText {
  std::array<std::string, 25> rows;  // trailing blanks trimmed
  int cursor_row = 1;                // counted from 1
  int cursor_col = 1;
  // The bytes of the visible text: each row up to its last non-blank and one line end, down to
  // the last row that holds anything or the cursor.
  std::size_t visible_bytes() const;
  bool contains(const std::string& text) const;
};

// What the game wrote between two of its reads of the keyboard.
struct Step {
  std::string line;          // what was typed before it; empty for the first screen
  unsigned long writes = 0;  // write calls on standard output
  std::string output;        // the bytes the terminal received
  ScreenText screen;         // what the terminal shows after them
  bool cleared() const { return output.find("\x1b[2J") != std::string::npos; }
};

// The real executable on a pseudo-terminal of 80 by 25, with the counting shim preloaded, fed
// one line at a time: each line is typed only once the game waits for it.
class PtySession {
 public:
  // `fixed_time`, when not empty, stops the game's wall clock there (see io_events.c).
  PtySession(const std::string& game, const std::string& shim, const std::string& fixed_time = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // The screen the game drew before its first read.
  const Step& first() const { return first_; }
  // Types the line and Enter; returns what the game did with it. False once the game has ended.
  bool type(const std::string& line, Step& step);
  // Waits for the game to end; its exit status and peak resident memory in KiB.
  int finish(long& peak_rss_kib);
  bool ended() const { return ended_; }
  const ScreenText& screen() const { return screen_; }

 private:
  bool wait_for_read(Step& step);
  void feed(const char* data, std::size_t size, Step& step);
  void snapshot();

  pid_t pid_ = -1;
  int master_ = -1;
  int events_ = -1;
  std::string pending_events_;
  bool ended_ = false;
  VTerm* vterm_ = nullptr;
  VTermScreen* vscreen_ = nullptr;
  ScreenText screen_;
  Step first_;
};

// Seconds from starting the program on a pseudo-terminal to its first output that contains the
// marker; then types Enter-ended `leave` and waits for it to end.
double time_to_output(const std::string& program, const std::string& marker,
                      const std::string& leave);

// Runs the program with standard input read from the file and output thrown away; its peak
// resident memory in KiB and the seconds it ran.
struct PipeRun {
  long peak_rss_kib = 0;
  double seconds = 0;
  int status = -1;
};
PipeRun run_piped(const std::string& program, const std::string& input_file);

}  // namespace mudfangs::bench
