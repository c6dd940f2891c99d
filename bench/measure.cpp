// Measures the real executable: bytes sent to the terminal per drawn screen against the visible
// text of that screen, write calls per line read, start-up time against a trivial C program, peak
// resident memory of a session and of a million-scene run, and what saving costs in the recorded
// won game: typed ahead at machine speed, and paced, from each Enter to its screen.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "platform/file_store.hpp"
#include "probe.hpp"
#include "support/opening_keys.hpp"
#include "support/pty_session.hpp"
#include "tool.hpp"

namespace mudfangs::bench {
namespace {

using harness::PtySession;

// What the terminal shows, as text.
struct ScreenText {
  std::vector<std::string> rows;  // trailing blanks trimmed
  int cursor_row = 1;             // counted from 1
  int cursor_col = 1;
  // The bytes of the visible text: each row up to its last non-blank and one line end, down to
  // the last row that holds anything or the cursor.
  std::size_t visible_bytes() const {
    std::size_t last = static_cast<std::size_t>(cursor_row);
    for (std::size_t row = rows.size(); row > last; --row) {
      if (!rows[row - 1].empty()) {
        last = row;
        break;
      }
    }
    std::size_t bytes = 0;
    for (std::size_t row = 1; row <= last; ++row) bytes += rows[row - 1].size() + 1;
    return bytes;
  }
};

ScreenText snapshot(const harness::Emulator& screen) {
  ScreenText text;
  for (int row = 1; row <= screen.window().rows; ++row) text.rows.push_back(screen.row(row));
  std::tie(text.cursor_row, text.cursor_col) = screen.cursor();
  return text;
}

// What the game wrote between two of its reads of the keyboard.
struct Step {
  std::string line;          // what was typed before it; empty for the first screen
  unsigned long writes = 0;  // write calls on standard output
  std::string output;        // the bytes the terminal received
  ScreenText screen;         // what the terminal shows after them
  bool cleared() const { return output.find("\x1b[2J") != std::string::npos; }
};

// Takes what the game did up to its next read of the keyboard; false once it has ended.
bool next_step(PtySession& pty, Step& step) {
  const std::optional<unsigned long> writes = pty.next_read();
  step.writes = writes.value_or(0);
  step.output = pty.take_output();
  step.screen = snapshot(pty.screen());
  return writes.has_value();
}

// Types the line and Enter once the game waits for it; false once the game has ended.
bool type(PtySession& pty, const std::string& line, Step& step) {
  step = Step{};
  step.line = line;
  pty.type(line + "\r");
  return next_step(pty, step);
}

// Lets the game end, moving it along with Enter should it still wait; its exit status and peak
// resident memory in KiB.
int finish(PtySession& pty, long& peak_rss_kib) {
  while (pty.next_read()) {
    pty.take_output();
    pty.type("\r");  // not expected: the game went another way
  }
  const std::optional<int> status = pty.wait_exit();
  if (!status) throw std::runtime_error("the game did not end");
  peak_rss_kib = pty.usage().ru_maxrss;
  return WIFEXITED(*status) ? WEXITSTATUS(*status) : 128 + WTERMSIG(*status);
}

// Seconds from starting the program on a pseudo-terminal to its first output that contains the
// marker; then types Enter-ended `leave` and waits for it to end.
double time_to_output(const std::string& program, const std::string& marker,
                      const std::string& leave) {
  PtySession pty({.program = program});
  const bool shown = pty.wait_for([&] { return pty.output().find(marker) != std::string::npos; });
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - pty.started();
  pty.type(leave + "\r");
  pty.wait_exit();
  if (!shown) throw std::runtime_error(program + " never showed its first screen");
  return elapsed.count();
}

// What saving may cost in the won game: typed ahead at machine speed, this much of its time;
// paced, nothing of the time from Enter to the screen, within this much or the game's own spread.
constexpr double machine_speed_aim = 1.2;
constexpr double same_within = 1.05;

struct Options {
  std::string game;
  std::string trivial;
  std::string shim;
  int start_runs = 101;
  std::string script;  // a recorded won game: its seed, then the lines
  long million = 1000000;
  int runs = 41;    // of the won game typed ahead, saving and not in turns: a few ms each
  int rounds = 21;  // of the paced won game, three games side by side
};

// A session through the screens that need no luck: the title, its refusals, the contact and help
// screens, then a new game: the story, the cell and its commands, the first moves (no battle can
// fall due before the fifth), and back to the title to quit.
const std::vector<std::string> session{
    "5", "abc", "4", "", "2", "", "1", "", "",  "k", "x", "",  "t", "",
    "h", "",    "a", "", "i", "", "l", "", "w", "n", "w", "q", "3",
};

// A state folder for the recorded game, whose saved game is then looked at. Holding its lock
// leaves the game to play without saving, as a second copy does.
class StateFolder {
 public:
  explicit StateFolder(bool lock = false) : game_(state_folder_in(folder_.path()) + "/") {
    if (lock) {
      ::mkdir(game_.c_str(), 0700);
      lock_fd_ = ::open((game_ + std::string(lock_file_name)).c_str(), O_RDWR | O_CREAT, 0600);
      if (lock_fd_ >= 0) ::flock(lock_fd_, LOCK_EX);
    }
  }
  ~StateFolder() {
    if (lock_fd_ >= 0) ::close(lock_fd_);
  }
  StateFolder(const StateFolder&) = delete;
  StateFolder& operator=(const StateFolder&) = delete;

  const std::string& path() const { return folder_.path(); }
  bool has_save() const { return std::filesystem::exists(game_ + std::string(save_file_name)); }

 private:
  test::TempFolder folder_;
  std::string game_;  // the game's own folder in it
  int lock_fd_ = -1;
};

// What the screen is, for the table: the first line of a drawn screen, or the line written last.
std::string label(const Step& step) {
  const ScreenText& screen = step.screen;
  std::string text;
  if (step.cleared()) {
    for (const std::string& row : screen.rows) {
      if (std::any_of(row.begin(), row.end(),
                      [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); })) {
        text = row;
        break;
      }
    }
  } else {
    for (int row = screen.cursor_row - 1; row >= 1 && text.empty(); --row) {
      text = screen.rows[static_cast<std::size_t>(row - 1)];
    }
    text = "+ " + text.substr(text.find_first_not_of(' ') == std::string::npos
                                  ? 0
                                  : text.find_first_not_of(' '));
  }
  const std::size_t start = text.find_first_not_of(' ');
  text = start == std::string::npos ? "" : text.substr(start);
  return text.size() > 34 ? text.substr(0, 31) + "..." : text;
}

void print_step(const Step& step) {
  const std::size_t visible = step.screen.visible_bytes();
  char ratio[16] = "";
  if (step.cleared())
    std::snprintf(ratio, sizeof ratio, "%.2f", 1.0 * step.output.size() / visible);
  std::printf("%-34s %-6s %7zu %8zu %6s %7lu\n", label(step).c_str(),
              ("\"" + step.line + "\"").c_str(), step.output.size(), visible, ratio, step.writes);
}

// The figures of a whole recorded game played by the real executable.
struct GameFigures {
  bool played = false;
  bool won = false;  // the game ended, with status 0, right after its last line
  std::size_t lines = 0;
  std::size_t screens = 0;
  double worst_ratio = 0;
  std::string worst_screen;
  double total_ratio = 0;
  unsigned long fewest_writes = ~0UL;
  unsigned long most_writes = 0;
  long peak_rss = 0;
  long saves = -1;  // counted by the shim as the game ended; -1 when it could not tell
  std::string final_screen;
};

// The recorded won game: its seed, then the lines.
struct WonGame {
  std::string seed;
  std::vector<std::string> lines;
  explicit WonGame(const std::string& path) {
    std::ifstream in(path);
    if (!std::getline(in, seed)) throw std::runtime_error("no recorded game in " + path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
};

// In a fresh home, through the harness's emulator.
GameFigures play_recorded_game(const Options& options, const WonGame& won) {
  GameFigures figures;
  const std::vector<std::string>& lines = won.lines;
  const test::TempFolder counts;
  const std::string counts_file = counts.path() + "/counts";
  PtySession pty({.program = options.game,
                  .args = {"--seed", won.seed},
                  .env = {{"MUDFANGS_COUNTS_FILE", counts_file}},
                  .io_shim = options.shim});
  figures.played = true;
  Step first;
  next_step(pty, first);
  std::size_t bytes = 0;
  std::size_t visible = 0;
  auto count = [&](const Step& step, bool waiting) {
    if (step.cleared()) {
      ++figures.screens;
      bytes += step.output.size();
      visible += step.screen.visible_bytes();
      const double ratio = 1.0 * step.output.size() / step.screen.visible_bytes();
      if (ratio > figures.worst_ratio) {
        figures.worst_ratio = ratio;
        figures.worst_screen = label(step);
      }
    }
    if (waiting) {
      figures.fewest_writes = std::min(figures.fewest_writes, step.writes);
      figures.most_writes = std::max(figures.most_writes, step.writes);
    }
  };
  count(first, true);
  bool waiting = true;
  for (const std::string& line : lines) {
    if (!waiting) break;  // the game ended before its script did: it went another way
    Step step;
    waiting = type(pty, line, step);
    ++figures.lines;
    count(step, waiting);
  }
  const int status = finish(pty, figures.peak_rss);
  figures.won = !waiting && figures.lines == lines.size() && status == 0;
  figures.total_ratio = visible ? 1.0 * bytes / visible : 0;
  figures.final_screen = pty.screen().text();
  std::ifstream saves(counts_file);
  if (!(saves >> figures.saves)) figures.saves = -1;
  return figures;
}

// One play of the won game on a bare pty, which no emulator reads while the clock runs, in a
// fresh state folder of its own.
class Player {
 public:
  Player(const Options& options, const WonGame& game, bool saving)
      : game_(game),
        folder_(!saving),
        pty_({.program = options.game,
              .args = {"--seed", game.seed},
              .env = {{"HOME", folder_.path()},
                      {"XDG_STATE_HOME", folder_.path()},
                      {"MUDFANGS_COUNTS_FILE", counts_ / "counts"}},
              .io_shim = options.shim},
             true) {
    for (const std::string& line : game.lines) typed_ += line + "\r";
    if (!pty_.next_wait()) throw std::runtime_error("the game ended before its first screen");
  }

  // Every line at once, as fast as the pty takes them.
  void type_ahead() {
    pty_.type_ahead(typed_);
    ended_after_last_ = true;  // checked by the bytes read
  }

  // Types the next line once the game waits for it, as a player reading each screen would:
  // false once the game has ended.
  bool answer() {
    const double enter = seconds_now();
    pty_.type(game_.lines[next_++] + "\r");
    const std::optional<ProbedPty::Waited> waited = pty_.next_wait();
    if (!waited) {
      ended_after_last_ = next_ == game_.lines.size();
      return false;
    }
    to_screen_.push_back(waited->output_in - enter);
    to_wait_ += waited->reported - enter;
    return next_ < game_.lines.size();
  }

  // From each Enter to the last byte of the screen that answers it; none for the line that ends
  // the game.
  const std::vector<double>& to_screen() const { return to_screen_; }
  // All told, from each Enter to the game's next wait for the keyboard.
  double to_wait() const { return to_wait_; }

  struct Ended {
    bool won = false;  // status 0, every typed byte read, the game over after the last line
    double seconds = 0;
    long saves = -1;  // counted by the shim
    bool save_left = false;
    std::string screen;  // what the terminal shows at the end
  };
  Ended finish() {
    Ended ended;
    const Usage usage = pty_.finish();
    ended.seconds = usage.wall_seconds;
    unsigned long read = 0;
    std::ifstream in(counts_ / "counts");
    if (!(in >> ended.saves >> read)) ended.saves = -1;
    ended.won = usage.status == 0 && ended_after_last_ && read == typed_.size();
    ended.save_left = folder_.has_save();
    harness::Emulator screen;
    screen.feed(pty_.output());
    ended.screen = screen.text();
    return ended;
  }

 private:
  const WonGame& game_;
  std::string typed_;
  const StateFolder folder_;  // locked when not saving
  const test::TempFolder counts_;
  ProbedPty pty_;
  std::size_t next_ = 0;
  bool ended_after_last_ = false;
  std::vector<double> to_screen_;
  double to_wait_ = 0;
};

// What the won games of one measurement came to, saving and not.
struct Outcome {
  bool won = true;  // every game, each ending on the screen the emulated game ended on
  bool save_left = false;
  long fewest_saves = -1;  // over the saving games
  long most_saves = -1;
  void add(const Player::Ended& ended, bool saving, const std::string& screen_won) {
    won = won && ended.won && ended.screen == screen_won;
    save_left = save_left || ended.save_left;
    if (!saving) return;
    fewest_saves = fewest_saves < 0 ? ended.saves : std::min(fewest_saves, ended.saves);
    most_saves = std::max(most_saves, ended.saves);
  }
  std::string saves() const {
    return fewest_saves == most_saves
               ? std::to_string(fewest_saves)
               : std::to_string(fewest_saves) + " to " + std::to_string(most_saves);
  }
};

// The won game typed ahead at machine speed, saving and not in turns: seconds from start to end.
struct MachineSpeed {
  Outcome outcome;
  std::vector<double> saving;
  std::vector<double> not_saving;
  double ratio() const { return median(saving) / median(not_saving); }
};

MachineSpeed at_machine_speed(const Options& options, const WonGame& game,
                              const std::string& screen_won) {
  MachineSpeed speed;
  for (int i = 0; i < options.runs; ++i) {
    // Each goes first in every other pair, so that neither always runs on a machine just woken.
    for (const bool second : {false, true}) {
      const bool saving = second == (i % 2 == 1);
      Player player(options, game, saving);
      player.type_ahead();
      const Player::Ended ended = player.finish();
      speed.outcome.add(ended, saving, screen_won);
      (saving ? speed.saving : speed.not_saving).push_back(ended.seconds);
    }
  }
  return speed;
}

// The won game paced, each line typed once the game waits for it. A game that saves and two that
// do not play side by side, each line typed to each in turn, so that whatever else the machine
// does weighs on all three alike; the two that do not save show how far the same game differs
// from itself.
struct Paced {
  Outcome outcome;
  std::vector<double> saving;  // Enter to the screen written, every line of every round
  std::vector<double> not_saving;
  std::vector<double> not_saving_again;
  double wait_saving = 0;  // Enter to the next wait, all told
  double wait_not_saving = 0;
};

Paced paced(const Options& options, const WonGame& game, const std::string& screen_won) {
  Paced figures;
  for (int round = 0; round < options.rounds; ++round) {
    std::deque<Player> players;  // in place: a pty session does not move
    for (const bool saving : {true, false, false}) players.emplace_back(options, game, saving);
    // Who goes first moves round, so no game always answers on a machine just woken.
    for (std::size_t line = 0, playing = players.size(); playing == players.size(); ++line) {
      playing = 0;
      for (std::size_t i = 0; i < players.size(); ++i) {
        if (players[(line + i) % players.size()].answer()) ++playing;
      }
    }
    for (std::size_t i = 0; i < players.size(); ++i) {
      figures.outcome.add(players[i].finish(), i == 0, screen_won);
    }
    const auto add = [](std::vector<double>& to, const Player& player) {
      to.insert(to.end(), player.to_screen().begin(), player.to_screen().end());
    };
    add(figures.saving, players[0]);
    add(figures.not_saving, players[1]);
    add(figures.not_saving_again, players[2]);
    figures.wait_saving += players[0].to_wait();
    figures.wait_not_saving += players[1].to_wait();
  }
  return figures;
}

int run(const Options& options) {
  std::printf("Terminal output (pty 80x25; ratio only for steps that clear and draw a screen)\n");
  std::printf("%-34s %-6s %7s %8s %6s %7s\n", "screen", "typed", "bytes", "visible", "ratio",
              "writes");
  double worst_ratio = 0;
  unsigned long most_writes = 0;
  unsigned long fewest_writes = ~0UL;
  long session_rss = 0;
  bool rooms = false;
  {
    PtySession pty({.program = options.game, .io_shim = options.shim});
    Step first;
    next_step(pty, first);
    print_step(first);
    worst_ratio = 1.0 * first.output.size() / first.screen.visible_bytes();
    for (const std::string& line : session) {
      Step step;
      const bool waiting = type(pty, line, step);
      // A room answers an unknown command by drawing itself again, at the bare "? " prompt.
      if (line == "k" &&
          step.screen.rows[static_cast<std::size_t>(step.screen.cursor_row - 1)] == "?") {
        rooms = true;
      }
      print_step(step);
      if (step.cleared()) {
        worst_ratio = std::max(worst_ratio, 1.0 * step.output.size() / step.screen.visible_bytes());
      }
      if (waiting) {
        most_writes = std::max(most_writes, step.writes);
        fewest_writes = std::min(fewest_writes, step.writes);
      }
    }
    const int status = finish(pty, session_rss);
    if (status != 0) std::printf("warning: the game ended with status %d\n", status);
  }

  GameFigures game;
  MachineSpeed machine;
  Paced answers;
  if (!options.script.empty()) {
    const WonGame won(options.script);
    game = play_recorded_game(options, won);
    // A game counts as won only when it ends on the screen this one ended on, and only when this
    // one ended right after the last line: typed ahead, the game reads lines in bulk, so its bytes
    // read cannot tell whether the script went on past the end.
    const std::string screen_won = game.won ? game.final_screen : "";
    machine = at_machine_speed(options, won, screen_won);
    answers = paced(options, won, screen_won);
  }

  std::vector<double> game_times;
  std::vector<double> trivial_times;
  for (int i = 0; i < options.start_runs; ++i) {
    game_times.push_back(time_to_output(options.game, "Which do you choose? ", "3"));
    trivial_times.push_back(time_to_output(options.trivial, "Which do you choose? ", ""));
  }
  const double game_start = median(game_times);
  const double trivial_start = median(trivial_times);

  char input[] = "/tmp/mudfangs-million-XXXXXX";
  const int fd = ::mkstemp(input);
  if (fd < 0) return 1;
  {
    std::string lines;
    // A room redrawn a million times when there are rooms, else the title.
    if (rooms) lines += harness::facts::into_the_cell_piped;
    for (long i = 0; i < options.million; ++i) lines += rooms ? "k\n" : "5\n";
    lines += rooms ? "q\n3\n" : "3\n";
    if (::write(fd, lines.data(), lines.size()) != static_cast<ssize_t>(lines.size())) return 1;
    ::close(fd);
  }
  // From a file, so that this process is small when it forks: the child's peak counts its size
  // before the exec.
  const harness::PipedResult million = harness::run_piped(
      {.program = options.game}, {.input_file = input, .keep_output = false, .deadline = 3600});
  ::unlink(input);
  if (!million.status) throw std::runtime_error("the million-scene run did not end");
  const double scenes = static_cast<double>(options.million) + (rooms ? 5 : 2);

  std::printf("\n%-52s %12s %10s\n", "figure", "measured", "aim");
  std::printf("%-52s %12.2f %10s\n", "bytes per drawn screen / visible text (worst)", worst_ratio,
              "<= 1.3");
  std::printf("%-52s %5lu to %-3lu %10s\n", "write calls per line read", fewest_writes, most_writes,
              "1");
  std::printf("%-52s %9.2f ms %10s\n", "start to title drawn, game (median)", game_start * 1e3, "");
  std::printf("%-52s %9.2f ms %10s\n", "start to prompt, trivial C program (median)",
              trivial_start * 1e3, "");
  std::printf("%-52s %12.2f %10s\n", "start-up ratio", game_start / trivial_start, "<= 2");
  if (game.played) {
    std::printf("%-52s %5zu lines %s\n", "recorded game, real executable", game.lines,
                game.won ? "won" : "went another way: figures below are partial");
    std::printf("%-52s %12zu %10s\n", "  screens drawn", game.screens, "");
    std::printf("%-52s %12.2f %10s\n", "  bytes / visible text, all drawn screens",
                game.total_ratio, "<= 1.3");
    std::printf("%-52s %12.2f %10s\n", ("  worst: " + game.worst_screen).c_str(), game.worst_ratio,
                "<= 1.3");
    std::printf("%-52s %5lu to %-3lu %10s\n", "  write calls per line read", game.fewest_writes,
                game.most_writes, "1");
    std::printf("%-52s %8.2f MiB %10s\n", "  peak RSS, whole game", game.peak_rss / 1024.0, "< 4");
    std::printf("%-52s %12ld %10s\n", "  saves made (counted: renames over the save)", game.saves,
                "");
    std::printf(
        "%-52s %6.1f / %.1f ms %s\n",
        ("  typed ahead, saving / not (median of " + std::to_string(options.runs) + ")").c_str(),
        median(machine.saving) * 1e3, median(machine.not_saving) * 1e3,
        machine.outcome.won ? "" : "(not all won)");
    std::printf("%-52s %12s\n", "    saves made (counted)", machine.outcome.saves().c_str());
    std::printf("%-52s %12.2f %10s\n", "    saving / not saving", machine.ratio(),
                ("<= " + shown(machine_speed_aim, 1)).c_str());
    std::printf("%-52s %12s %s\n",
                ("  paced, " + std::to_string(options.rounds) + " rounds of three games").c_str(),
                answers.outcome.saves().c_str(),
                answers.outcome.won ? "saves counted" : "saves counted (not all won)");
    std::printf("%-52s %6.1f / %.1f ms\n", "    Enter to next wait, a game's lines, saving / not",
                answers.wait_saving * 1e3 / options.rounds,
                answers.wait_not_saving * 1e3 / options.rounds);
    if (answers.outcome.most_saves > 0) {
      std::printf("%-52s %9.2f ms\n", "    a save after the screen ((saving - not) / saves)",
                  (answers.wait_saving - answers.wait_not_saving) * 1e3 / options.rounds /
                      static_cast<double>(answers.outcome.most_saves));
    }
    std::printf("%-52s %s\n", "    Enter to screen written, us", "median    p90");
    for (const auto& [who, times] :
         {std::pair{"saving", &answers.saving}, std::pair{"not saving", &answers.not_saving},
          std::pair{"not saving, second game", &answers.not_saving_again}}) {
      std::printf("      %-46s %6.0f %6.0f\n", who, median(*times) * 1e6,
                  quantile(*times, 0.9) * 1e6);
    }
  }
  if (machine.outcome.save_left || answers.outcome.save_left)
    std::printf("warning: a won game left its saved game behind\n");
  std::printf("%-52s %8.2f MiB %10s\n", "peak RSS, session above", session_rss / 1024.0, "< 4");
  std::printf("%-52s %8.2f MiB %10s\n",
              rooms ? "peak RSS, million scenes (room redraws, piped)"
                    : "peak RSS, million scenes (title loop, piped)",
              million.usage.ru_maxrss / 1024.0, "< 4, same");
  std::printf("%-52s %9.0f /s %10s\n", "scenes per second, million scenes (piped)",
              scenes / million.seconds, "");
  if (*million.status != 0) {
    std::printf("warning: the million-scene run ended with %s\n",
                harness::describe_status(*million.status).c_str());
  }
  std::printf("\n");
  report_aim("bytes per drawn screen / visible text, session, worst", shown(worst_ratio), "<= 1.3",
             worst_ratio <= 1.3);
  report_aim("write calls per line read, session", std::to_string(most_writes), "1",
             fewest_writes == 1 && most_writes == 1);
  if (game.played) {
    report_aim("the recorded game won by the real executable, saving on (" +
                   std::to_string(game.saves) + " saves counted)",
               game.won ? "won" : "not won", "won", game.won);
    report_aim("bytes / visible text, all screens of the won game", shown(game.total_ratio),
               "<= 1.3", game.total_ratio <= 1.3);
    report_aim("bytes / visible text, worst screen of the won game (" + game.worst_screen + ")",
               shown(game.worst_ratio), "<= 1.3", game.worst_ratio <= 1.3);
    report_aim("write calls per line read, won game", std::to_string(game.most_writes), "1",
               game.fewest_writes == 1 && game.most_writes == 1);
    report_aim(
        "won game typed ahead on the pty at machine speed, saving / not saving (" +
            machine.outcome.saves() + " saves counted)",
        shown(machine.ratio()), "<= " + shown(machine_speed_aim, 1),
        machine.ratio() <= machine_speed_aim && machine.outcome.won && !machine.outcome.save_left);
    // The same at the median and at p90 alike: within same_within, or within what the two games
    // that do not save differ by when that is more.
    const auto spread = [](double ratio) { return std::max(ratio, 1 / ratio); };
    const double at_median = median(answers.saving) / median(answers.not_saving);
    const double at_p90 = quantile(answers.saving, 0.9) / quantile(answers.not_saving, 0.9);
    const double noise = std::max(
        {same_within, spread(median(answers.not_saving_again) / median(answers.not_saving)),
         spread(quantile(answers.not_saving_again, 0.9) / quantile(answers.not_saving, 0.9))});
    report_aim("Enter to screen written, paced won game, saving / not saving (" +
                   answers.outcome.saves() + " saves counted)",
               "median " + shown(at_median) + ", p90 " + shown(at_p90),
               "the same: each within " + shown(noise) + ", the larger of " + shown(same_within) +
                   " and two not-saving games' spread",
               spread(at_median) <= noise && spread(at_p90) <= noise && answers.outcome.won &&
                   !answers.outcome.save_left);
  }
  report_aim("peak RSS of the dynamically linked twin, million piped scenes",
             shown(million.usage.ru_maxrss / 1024.0) + " MiB", "< 4 MiB",
             million.usage.ru_maxrss < 4L * 1024 && *million.status == 0);
  return 0;
}

}  // namespace
}  // namespace mudfangs::bench

int main(int argc, char** argv) {
  mudfangs::bench::Options options;
  mudfangs::bench::read_flags(argc, argv, [&](std::string_view name, const char* value) {
    if (name == "--game") options.game = value;
    if (name == "--trivial") options.trivial = value;
    if (name == "--shim") options.shim = value;
    if (name == "--start-runs") options.start_runs = std::atoi(value);
    if (name == "--script") options.script = value;
    if (name == "--scenes") options.million = std::atol(value);
    if (name == "--runs") options.runs = std::atoi(value);
    if (name == "--rounds") options.rounds = std::atoi(value);
  });
  if (options.game.empty() || options.trivial.empty() || options.shim.empty()) {
    std::fprintf(
        stderr,
        "usage: %s --game PATH --trivial PATH --shim PATH [--script PATH] [--start-runs N] "
        "[--scenes N] [--runs N] [--rounds N]\n",
        argv[0]);
    return 2;
  }
  return mudfangs::bench::run_tool("mudfangs_measure",
                                   [&] { return mudfangs::bench::run(options); });
}
