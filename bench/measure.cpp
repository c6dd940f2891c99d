// Measures the real executable: bytes sent to the terminal per drawn screen against the visible
// text of that screen, write calls per line read, start-up time against a trivial C program, and
// peak resident memory of a session and of a million-scene run.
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
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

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

struct Options {
  std::string game;
  std::string trivial;
  std::string shim;
  int start_runs = 101;
  std::string script;  // a recorded won game: its seed, then the lines
  long million = 1000000;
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
  explicit StateFolder(bool lock = false) {
    if (lock) {
      ::mkdir((path() + "/mudfangs").c_str(), 0700);
      lock_fd_ = ::open((path() + "/mudfangs/saved-game.lock").c_str(), O_RDWR | O_CREAT, 0600);
      if (lock_fd_ >= 0) ::flock(lock_fd_, LOCK_EX);
    }
  }
  ~StateFolder() {
    if (lock_fd_ >= 0) ::close(lock_fd_);
  }
  StateFolder(const StateFolder&) = delete;
  StateFolder& operator=(const StateFolder&) = delete;

  const std::string& path() const { return folder_.path(); }
  bool has_save() const { return std::filesystem::exists(path() + "/mudfangs/saved-game"); }

 private:
  test::TempFolder folder_;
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

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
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
  double seconds = 0;  // from the start of the game to its end
  unsigned long fewest_writes = ~0UL;
  unsigned long most_writes = 0;
  long peak_rss = 0;
  long saves = -1;  // counted by the shim as the game ended; -1 when it could not tell
};

// In a fresh home, or with HOME and XDG_STATE_HOME in state_home when it is named.
GameFigures play_recorded_game(const Options& options, const std::string& state_home = "") {
  GameFigures figures;
  std::ifstream in(options.script);
  std::string seed;
  std::vector<std::string> lines;
  if (!std::getline(in, seed)) return figures;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const auto start = std::chrono::steady_clock::now();
  const test::TempFolder counts;
  const std::string saves_file = counts.path() + "/saves";
  std::vector<std::pair<std::string, std::optional<std::string>>> env{
      {"MUDFANGS_SAVES_FILE", saves_file}};
  if (!state_home.empty()) {
    env.emplace_back("HOME", state_home);
    env.emplace_back("XDG_STATE_HOME", state_home);
  }
  PtySession pty(
      {.program = options.game, .args = {"--seed", seed}, .env = env, .io_shim = options.shim});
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
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  figures.won = !waiting && figures.lines == lines.size() && status == 0;
  figures.total_ratio = visible ? 1.0 * bytes / visible : 0;
  std::ifstream saves(saves_file);
  if (!(saves >> figures.saves)) figures.saves = -1;
  return figures;
}

// The won game with saving and without, in turns, each in a fresh folder: the median of each.
struct SavingCost {
  double saving = 0;
  double not_saving = 0;
  long saves = -1;  // in each saving run, when all agree
  bool won = true;
  bool save_left = false;  // a won game leaves no saved game behind
};

SavingCost time_saving(const Options& options, int runs) {
  std::vector<double> saving;
  std::vector<double> not_saving;
  SavingCost cost;
  for (int i = 0; i < runs; ++i) {
    for (const bool lock : {false, true}) {
      const StateFolder folder(lock);
      const GameFigures game = play_recorded_game(options, folder.path());
      cost.won = cost.won && game.won;
      cost.save_left = cost.save_left || folder.has_save();
      (lock ? not_saving : saving).push_back(game.seconds);
      if (!lock) cost.saves = i == 0 || cost.saves == game.saves ? game.saves : -1;
    }
  }
  cost.saving = median(saving);
  cost.not_saving = median(not_saving);
  return cost;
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
  SavingCost saving;
  if (!options.script.empty()) {
    game = play_recorded_game(options);
    saving = time_saving(options, 7);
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
    std::printf("%-52s %6.1f / %.1f ms %s\n", "  saving / not saving (median of 7 each)",
                saving.saving * 1e3, saving.not_saving * 1e3, saving.won ? "" : "(not all won)");
    if (saving.save_left) std::printf("warning: a won game left its saved game behind\n");
    std::printf("%-52s %12.2f %10s\n", "  saving / not saving", saving.saving / saving.not_saving,
                "<= 1.2");
    if (saving.saves > 0) {
      std::printf("%-52s %9.2f ms %10s\n", "  a save in the won game ((saving - not) / saves)",
                  (saving.saving - saving.not_saving) * 1e3 / static_cast<double>(saving.saves),
                  "");
    }
  }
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
    report_aim("the recorded game won by the real executable", game.won ? "won" : "not won", "won",
               game.won);
    report_aim("bytes / visible text, all screens of the won game", shown(game.total_ratio),
               "<= 1.3", game.total_ratio <= 1.3);
    report_aim("bytes / visible text, worst screen of the won game (" + game.worst_screen + ")",
               shown(game.worst_ratio), "<= 1.3", game.worst_ratio <= 1.3);
    report_aim("write calls per line read, won game", std::to_string(game.most_writes), "1",
               game.fewest_writes == 1 && game.most_writes == 1);
    const double ratio = saving.saving / saving.not_saving;
    report_aim("won game on the pty at machine speed, saving / not saving (" +
                   std::to_string(saving.saves) + " saves counted)",
               shown(ratio), "<= 1.2", ratio <= 1.2 && saving.won);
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
  });
  if (options.game.empty() || options.trivial.empty() || options.shim.empty()) {
    std::fprintf(stderr,
                 "usage: %s --game PATH --trivial PATH --shim PATH [--start-runs N] [--scenes N]\n",
                 argv[0]);
    return 2;
  }
  return mudfangs::bench::run_tool("mudfangs_measure",
                                   [&] { return mudfangs::bench::run(options); });
}
