#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/temp_folder.hpp"

// Runs any program (the game, its peers, the game under callgrind) and measures it from outside:
// its CPU time, and its own peak resident memory read from /proc while it still runs, which the
// harness's pty session (tests/support) does not: that one emulates the screen and reports
// wait4's figure, which counts the measuring process's copy made by the fork. Each program gets
// a fresh HOME and XDG_STATE_HOME, so the game never finds an earlier run's saved game.

namespace mudfangs::bench {

// What a finished program cost: CPU time (user and system) and peak resident memory. The memory
// is the program's own high-water mark, read while it still runs: wait4's figure would also count
// the copy of the measuring process that the fork made before the exec.
struct Usage {
  int status = -1;
  double cpu_seconds = 0;
  double wall_seconds = 0;
  long peak_rss_kib = 0;
};

// A program started on a pseudo-terminal of 80 by 25 whose echo is off, so that only what the
// program writes comes back; no terminal emulator reads it.
class ProbedPty {
 public:
  explicit ProbedPty(const std::vector<std::string>& command);
  ~ProbedPty();
  ProbedPty(const ProbedPty&) = delete;
  ProbedPty& operator=(const ProbedPty&) = delete;

  void type(const std::string& bytes) const;
  // Reads until what arrived since the last call ends with `tail` (or contains it, when
  // `anywhere`); false at the end of the output or after the timeout.
  bool wait_for(const std::string& tail, bool anywhere = false, int timeout_ms = 20000);
  // Reads until nothing arrives for `quiet_ms`; false at the end of the output.
  bool wait_for_quiet(int quiet_ms);
  // Reads to the end of the output and reaps the program.
  Usage finish();
  // Ends the program at once and reaps it.
  Usage stop();
  void kill();
  double started() const { return started_; }
  std::size_t received() const { return received_; }

 private:
  test::TempFolder home_;  // made before the clock starts; the destructor ends the program first
  pid_t pid_ = -1;
  int master_ = -1;
  double started_ = 0;
  std::string seen_;
  std::size_t received_ = 0;
  bool reaped_ = false;
};

// Runs the command with `input` piped into it and standard output to `output` (/dev/null when
// empty); once it has read everything and waits for more, it is told the input has ended.
Usage probe_piped(const std::vector<std::string>& command, const std::string& input,
                  const std::string& output = {});

double seconds_now();

}  // namespace mudfangs::bench
