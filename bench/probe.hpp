#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "support/pty_session.hpp"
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
  long saves = -1;  // the game's saves in its fresh state folder; -1 when they could not be watched
};

// The game's state folder under this HOME and XDG_STATE_HOME.
std::string state_folder_in(const std::string& home);

// Counts the saves a game makes in the state folder under a HOME: each rename over its saved game,
// seen through inotify, so that it needs nothing of the game (the static build loads no shim).
// The folder is made here, as the game would make it, so that it can be watched from the start.
class SaveWatch {
 public:
  explicit SaveWatch(const std::string& home);
  ~SaveWatch();
  SaveWatch(const SaveWatch&) = delete;
  SaveWatch& operator=(const SaveWatch&) = delete;
  long saves();  // so far; -1 when the folder could not be watched

 private:
  int fd_ = -1;
  long saves_ = 0;
};

// A program started on a pseudo-terminal of 80 by 25 whose echo is off, so that only what the
// program writes comes back; no terminal emulator reads it.
class ProbedPty {
 public:
  // `played_before`: the state folder holds the lock an earlier game left, as at every start but
  // a player's first.
  explicit ProbedPty(const std::vector<std::string>& command, bool played_before = false);
  // Its environment set over the fresh one (HOME and XDG_STATE_HOME too, when it names them),
  // with the launch's io shim preloaded for next_wait; everything received is kept for output()
  // when asked.
  explicit ProbedPty(const harness::Launch& launch, bool keep_output = false,
                     bool played_before = false);
  ~ProbedPty();
  ProbedPty(const ProbedPty&) = delete;
  ProbedPty& operator=(const ProbedPty&) = delete;

  void type(const std::string& bytes) const;
  // Reads until what arrived since the last call ends with `tail` (or contains it, when
  // `anywhere`); false at the end of the output or after the timeout.
  bool wait_for(const std::string& tail, bool anywhere = false, int timeout_ms = 20000);
  // Reads until nothing arrives for `quiet_ms`; false at the end of the output.
  bool wait_for_quiet(int quiet_ms);
  // Writes the bytes as fast as the pty takes them while reading what the program writes, so
  // that neither side waits for the other however long the bytes are.
  void type_ahead(const std::string& bytes);
  // When the program's bytes came in before one of its waits for the keyboard, as seconds_now.
  struct Waited {
    double output_in = 0;  // the last byte it wrote before the wait
    double reported = 0;   // the shim's report that it waits
  };
  // With the io shim: reads until the program comes to its next wait for the keyboard with all it
  // wrote before it in; nothing once it has ended.
  std::optional<Waited> next_wait();
  const std::string& output() const { return output_; }
  // Reads to the end of the output and reaps the program.
  Usage finish();
  // Ends the program at once and reaps it.
  Usage stop();
  void kill();
  double started() const { return started_; }
  // When the program's own start began: the moment before its exec, as seconds_now, taken in the
  // child, so that making the pty and forking this process count for none of the programs.
  double exec_started() const { return *exec_stamp_; }
  std::size_t received() const { return received_; }

 private:
  test::TempFolder home_;  // made before the clock starts; the destructor ends the program first
  SaveWatch watch_{home_.path()};
  pid_t pid_ = -1;
  int master_ = -1;
  double started_ = 0;
  double* exec_stamp_ = nullptr;  // a page shared with the child
  int events_ = -1;               // the shim's reports, "writes bytes" a line
  std::string seen_;
  std::size_t received_ = 0;
  bool reaped_ = false;
  bool keep_output_ = false;
  std::string output_;
  std::string reports_;
  std::size_t reported_ = 0;  // the bytes the shim has reported, all told
  double last_arrival_ = 0;
  double last_report_ = 0;
  bool output_ended_ = false;
  // Takes what the program and its shim wrote within timeout_ms: 0 when nothing came, 2 when the
  // pty would take input (asked with `writable`), else 1.
  int pump(int timeout_ms, bool writable = false);
};

// Runs the command with `input` piped into it and standard output to `output` (/dev/null when
// empty); once it has read everything and waits for more, it is told the input has ended.
Usage probe_piped(const std::vector<std::string>& command, const std::string& input,
                  const std::string& output = {});

double seconds_now();

}  // namespace mudfangs::bench
