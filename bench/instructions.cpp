// Instructions per line read, counted exactly by callgrind over the real executable: a room
// redrawn by an unknown command and a mix of room commands with their pauses, piped in, and the
// redraw typed line by line on a pseudo-terminal. Each figure is the difference between a run of
// 2N lines and one of N, divided by N, so start-up and the way out drop out.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "probe.hpp"
#include "support/opening_keys.hpp"
#include "tool.hpp"

namespace mudfangs::bench {
namespace {

// Back out of the first room to quit.
const std::string out_of_room = "q\n3\n";
const std::string redraw = "k\n";  // an unknown command: the room draws itself again
// The commands of the first room that leave the game as it was, each with its pause.
const std::string mixed = "k\nx\n\nh\n\na\n\ni\n\nl\n\n";

// Instructions per line the game may spend.
constexpr double piped_redraw_aim = 1000;
constexpr double typed_answer_aim = 1500;

std::size_t lines_in(const std::string& text) {
  std::size_t lines = 0;
  for (char ch : text) lines += ch == '\n';
  return lines;
}

std::vector<std::string> under_callgrind(const std::string& game, const std::string& log) {
  return {"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", "--log-file=" + log,
          game};
}

// A run's instructions, and the saves the game made in it.
struct Counted {
  long long instructions = 0;
  long saves = -1;
};

long long collected(const std::string& log) {
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  const std::size_t at = all.find("Collected : ");
  if (at == std::string::npos) throw std::runtime_error("no instruction count in " + log);
  return std::atoll(all.c_str() + at + 12);
}

struct Temp {
  std::string path;
  explicit Temp(const char* name) : path(std::string("/tmp/mudfangs-") + name + "-XXXXXX") {
    const int fd = ::mkstemp(path.data());
    if (fd < 0) throw std::runtime_error("mkstemp");
    ::close(fd);
  }
  ~Temp() { ::unlink(path.c_str()); }
  Temp(const Temp&) = delete;
  Temp& operator=(const Temp&) = delete;
};

Counted piped(const std::string& game, const std::string& cycle, long cycles) {
  Temp log("callgrind");
  std::string input = harness::facts::into_the_cell_piped;
  for (long i = 0; i < cycles; ++i) input += cycle;
  input += out_of_room;
  const Usage run = probe_piped(under_callgrind(game, log.path), input);
  if (run.status != 0) throw std::runtime_error("the piped game ended with a failure");
  return {collected(log.path), run.saves};
}

Counted typed(const std::string& game, long answers) {
  Temp log("callgrind");
  long saves = -1;
  {
    ProbedPty pty(under_callgrind(game, log.path));
    if (!pty.wait_for("Which do you choose? ", false, 60000))
      throw std::runtime_error("the game showed no title");
    for (const char* line : {"1\r", "\r", "\r"}) {
      pty.type(line);
      pty.wait_for_quiet(500);
    }
    for (long i = 0; i < answers; ++i) {
      pty.type("k\r");
      if (!pty.wait_for("? ")) throw std::runtime_error("the room did not come back");
    }
    pty.type("q\r");
    pty.wait_for("Which do you choose? ");
    pty.type("3\r");
    const Usage run = pty.finish();
    if (run.status != 0) throw std::runtime_error("the typed game ended with a failure");
    saves = run.saves;
  }
  return {collected(log.path), saves};
}

int run(const std::string& game, long lines) {
  std::printf("Instructions per line read (callgrind; %ld lines against %ld)\n", 2 * lines, lines);
  std::printf("%-48s %12s %8s\n", "workload", "per line", "aim");
  // Each figure is the difference of two runs; both runs' saves are told with it.
  struct Figure {
    double per_line = 0;
    std::string saves;
  };
  const auto difference = [](const Counted& more, const Counted& fewer, long counted) {
    return Figure{
        static_cast<double>(more.instructions - fewer.instructions) / static_cast<double>(counted),
        std::to_string(more.saves) + " and " + std::to_string(fewer.saves) + " saves counted"};
  };
  const auto per_line = [&](const std::string& cycle) {
    const long per_cycle = std::max(1L, static_cast<long>(lines_in(cycle)));
    const long cycles = std::max(1L, lines / per_cycle);
    return difference(piped(game, cycle, 2 * cycles), piped(game, cycle, cycles),
                      cycles * per_cycle);
  };
  const Figure piped_redraw = per_line(redraw);
  const std::string piped_aim = "<= " + shown(piped_redraw_aim, 0);
  const std::string typed_aim = "<= " + shown(typed_answer_aim, 0);
  std::printf("%-48s %12.0f %8s\n", "room redraw, piped", piped_redraw.per_line, piped_aim.c_str());
  std::printf("%-48s %12.0f %8s\n", "mixed room commands and pauses, piped",
              per_line(mixed).per_line, "");
  const long answers = lines / 4;
  const Figure typed_redraw = difference(typed(game, 2 * answers), typed(game, answers), answers);
  std::printf("%-48s %12.0f %8s\n", "room redraw, typed on a pty", typed_redraw.per_line,
              typed_aim.c_str());
  report_aim("instructions per room redraw, piped, saving on (" + piped_redraw.saves + ")",
             shown(piped_redraw.per_line, 0), piped_aim, piped_redraw.per_line <= piped_redraw_aim);
  report_aim(
      "instructions per answer typed on an 80x25 pty, saving on (" + typed_redraw.saves + ")",
      shown(typed_redraw.per_line, 0), typed_aim, typed_redraw.per_line <= typed_answer_aim);
  return 0;
}

}  // namespace
}  // namespace mudfangs::bench

int main(int argc, char** argv) {
  std::string game;
  long lines = 20000;
  mudfangs::bench::read_flags(argc, argv, [&](std::string_view name, const char* value) {
    if (name == "--game") game = value;
    if (name == "--lines") lines = std::atol(value);
  });
  if (game.empty() || lines < 12) {
    std::fprintf(stderr, "usage: %s --game PATH [--lines N]\n", argv[0]);
    return 2;
  }
  if (std::system("valgrind --version >/dev/null 2>&1") != 0) {
    std::fprintf(stderr, "mudfangs_instructions: needs valgrind (apt-get install valgrind)\n");
    return 1;
  }
  return mudfangs::bench::run_tool("mudfangs_instructions",
                                   [&] { return mudfangs::bench::run(game, lines); });
}
