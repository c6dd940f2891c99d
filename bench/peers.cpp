// The game beside the programs a player could run instead, in one run on one machine: a trivial
// C program that shows a prompt (linked dynamically, and statically as the game is), cat, and the
// classic text adventure when it is installed (/usr/games/adventure, Debian's bsdgames). Start-up,
// memory and CPU, on an 80x25 pty and piped.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "probe.hpp"
#include "support/opening_keys.hpp"
#include "tool.hpp"

namespace mudfangs::bench {
namespace {

// The game beside the trivial C program: its start-up in every set, and its memory.
constexpr double start_up_aim = 1.0;
constexpr double memory_aim = 1.25;

struct Answer {
  std::string typed;
  std::string reply;  // a text its reply is known to hold
};

struct Peer {
  std::string name;
  std::vector<std::string> command;
  std::string ready;              // what its first screen holds
  std::string typed_ahead;        // typed before it is ready (cat shows nothing before it reads)
  std::vector<std::string> into;  // lines that lead to the answers, each given time to settle
  std::vector<Answer> answers;    // typed in turn on the pty
  std::string piped_into;
  std::string piped_cycle;  // repeated for the piped figures; the input then ends
};

struct Options {
  std::string game;
  std::string before;  // another build of the game, to set beside it
  std::string trivial;
  std::string trivial_static;  // the same program linked statically, for the memory
  std::string adventure = "/usr/games/adventure";
  int start_runs = 41;
  int start_sets = 3;  // each its own runs of start_runs rounds, all of them held to the aim
  long lines = 1000000;
  long answers = 2000;
  int repeats = 5;
};

struct Figures {
  double start = 0;      // seconds, median
  long start_saves = 0;  // in all the start-up runs
  long session_rss = 0;
  long session_saves = -1;
  double per_answer = -1;  // CPU seconds
  double per_line = -1;
  double bytes_per_line = -1;
  long piped_rss = 0;
};

std::size_t lines_in(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Seconds to the first screen; the saves made until then are added to `saves`.
double start_up(const Peer& peer, long& saves, bool played_before) {
  ProbedPty pty(peer.command, played_before);
  if (!peer.typed_ahead.empty()) pty.type(peer.typed_ahead);
  if (!pty.wait_for(peer.ready, true)) throw std::runtime_error(peer.name + " never got ready");
  const double seconds = seconds_now() - pty.exec_started();
  saves += std::max(0L, pty.stop().saves);
  return seconds;
}

Usage session(const Peer& peer, long answers) {
  ProbedPty pty(peer.command);
  if (!peer.typed_ahead.empty()) pty.type(peer.typed_ahead);
  if (!pty.wait_for(peer.ready, true)) throw std::runtime_error(peer.name + " never got ready");
  for (const std::string& line : peer.into) {
    pty.type(line);
    pty.wait_for_quiet(300);
  }
  for (long i = 0; i < answers; ++i) {
    const Answer& answer = peer.answers[static_cast<std::size_t>(i) % peer.answers.size()];
    pty.type(answer.typed);
    if (!pty.wait_for(answer.reply, true))
      throw std::runtime_error(peer.name + " did not answer \"" + answer.reply + "\"");
  }
  return pty.stop();
}

Usage piped(const Peer& peer, long cycles, const std::string& output = {}) {
  std::string input = peer.piped_into;
  for (long i = 0; i < cycles; ++i) input += peer.piped_cycle;
  return probe_piped(peer.command, input, output);
}

// The least of a few runs: what the work costs when the shared machine lets it run.
template <typename Run>
double least_cpu(int repeats, Run run) {
  double least = 1e9;
  for (int i = 0; i < repeats; ++i) least = std::min(least, run().cpu_seconds);
  return least;
}

// Everything but the start-up, which is measured in turns.
Figures measure(const Peer& peer, const Options& options) {
  Figures figures;
  if (!peer.answers.empty()) {
    const Usage usage = session(peer, options.answers);
    figures.session_saves = usage.saves;
    // The median of every session's peak: a position-independent program lands at a new address
    // each time, and how much of its file the kernel maps around each page it touches moves with
    // it.
    std::vector<long> peaks{usage.peak_rss_kib};
    const double with = least_cpu(options.repeats, [&] {
      Usage again = session(peer, options.answers);
      peaks.push_back(again.peak_rss_kib);
      return again;
    });
    figures.session_rss = median(peaks);
    const double without = least_cpu(options.repeats, [&] { return session(peer, 0); });
    figures.per_answer = (with - without) / static_cast<double>(options.answers);
  } else {
    const Usage usage = session(peer, 0);
    figures.session_rss = usage.peak_rss_kib;
    figures.session_saves = usage.saves;
  }
  if (!peer.piped_cycle.empty()) {
    const long per_cycle = std::max(1L, static_cast<long>(lines_in(peer.piped_cycle)));
    const long cycles = std::max(10L, options.lines / per_cycle);
    const auto lines = static_cast<double>(cycles) * static_cast<double>(per_cycle);
    figures.piped_rss = piped(peer, cycles).peak_rss_kib;
    const double with = least_cpu(options.repeats, [&] { return piped(peer, cycles); });
    const double without = least_cpu(options.repeats, [&] { return piped(peer, 0); });
    figures.per_line = (with - without) / lines;
    std::string output = "/tmp/mudfangs-peer-output-XXXXXX";
    const int fd = ::mkstemp(output.data());
    if (fd < 0) throw std::runtime_error("mkstemp");
    ::close(fd);
    piped(peer, cycles / 10, output);
    std::ifstream written(output, std::ios::binary | std::ios::ate);
    figures.bytes_per_line = static_cast<double>(written.tellg()) / (lines / 10);
    ::unlink(output.c_str());
  }
  return figures;
}

// Each line as the terminal sends it, to be typed on its own.
std::vector<std::string> typed_one_by_one(const std::vector<std::string>& lines) {
  std::vector<std::string> typed;
  typed.reserve(lines.size());
  for (const std::string& line : lines) typed.push_back(line + '\r');
  return typed;
}

Peer game(const std::string& name, const std::string& path) {
  return {name,
          {path},
          "Which do you choose? ",
          "",
          typed_one_by_one(harness::facts::into_the_cell_lines),
          {{"k\r", "? "}},
          harness::facts::into_the_cell_piped,
          // The first room's commands that leave the game as it was, with their pauses.
          "k\nx\n\nh\n\na\n\ni\n\nl\n\n"};
}

std::vector<Peer> peers(const Options& options) {
  std::vector<Peer> all;
  all.push_back(game("the game", options.game));
  if (!options.before.empty()) all.push_back(game("the game, before", options.before));
  // Shows the prompt and reads one line: measured for its start-up and memory only.
  const auto trivial = [](const std::string& name, const std::string& path) -> Peer {
    return {name, {path}, "Which do you choose? ", "", {}, {}, "", ""};
  };
  all.push_back(trivial("trivial C program", options.trivial));
  if (!options.trivial_static.empty()) {
    all.push_back(trivial("trivial C, static", options.trivial_static));
  }
  all.push_back({"cat",
                 {"cat"},
                 "Which do you choose? ",
                 "Which do you choose? \n",
                 {},
                 {{"k\r", "k\r\n"}},
                 "",
                 "k\n"});
  if (::access(options.adventure.c_str(), X_OK) == 0) {
    all.push_back(
        {"adventure (bsdgames)",
         {options.adventure},
         "instructions?",
         "",
         {"no\r"},
         {{"look\r", "gully."}, {"inventory\r", "anything."}, {"foo\r", "Nothing happens."}},
         "no\n",
         "look\ninventory\nfoo\n"});
  }
  return all;
}

void print_ratio(double value, double against) {
  if (value < 0 || against <= 0) {
    std::printf(" %7s", "");
  } else {
    std::printf(" %6.2fx", value / against);
  }
}

void print_number(const char* format, double value) {
  if (value < 0) {
    std::printf(" %9s", "-");
  } else {
    std::printf(format, value);
  }
}

int run(const Options& options) {
  const std::vector<Peer> all = peers(options);
  std::vector<Figures> figures;
  figures.reserve(all.size());
  for (const Peer& peer : all) figures.push_back(measure(peer, options));
  // Start-up in turns, one run of each program after the other, so that the machine's load
  // weighs on all of them alike; in sets of rounds, each set held to the aim on its own by the
  // median of its rounds' ratios, each round's programs run next to each other. A player's first
  // start (nothing in the state folder) and every later one (the lock an earlier game left there)
  // each have their sets. The table shows the medians of all first starts.
  // [kind][set][program][round]
  std::array<std::vector<std::vector<std::vector<double>>>, 2> rounds;
  for (const bool played_before : {false, true}) {
    auto& sets = rounds[played_before ? 1 : 0];
    sets.resize(static_cast<std::size_t>(options.start_sets));
    for (auto& this_set : sets) {
      this_set.resize(all.size());
      for (int run = 0; run < options.start_runs; ++run) {
        // Each round starts with the next program, so that none always comes first or after the
        // same one.
        for (std::size_t k = 0; k < all.size(); ++k) {
          const std::size_t i = (k + static_cast<std::size_t>(run)) % all.size();
          this_set[i].push_back(start_up(all[i], figures[i].start_saves, played_before));
        }
      }
    }
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    std::vector<double> starts;
    for (const auto& this_set : rounds[0]) {
      starts.insert(starts.end(), this_set[i].begin(), this_set[i].end());
    }
    figures[i].start = median(starts);
  }
  const auto named = [&](const std::string& name) -> const Figures* {
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i].name == name) return &figures[i];
    }
    return nullptr;
  };
  const Figures& trivial = *named("trivial C program");
  const Figures* const trivial_static = named("trivial C, static");
  const Figures& cat = *named("cat");
  const Figures* const classic = named("adventure (bsdgames)");
  const double adventure = classic ? classic->per_line : -1;
  std::printf(
      "Side by side on an 80x25 pty and piped: start-up median of %d (%d sets of %d rounds), CPU "
      "the least of %d runs,\n%ld answers typed, %ld lines piped\n\n",
      options.start_runs * options.start_sets, options.start_sets, options.start_runs,
      options.repeats, options.answers, options.lines);
  std::printf("%-22s %9s %8s %9s %9s %8s %9s %8s %9s %9s\n", "program", "start ms", "/trivial",
              "pty MiB", "us/answer", "/cat", "us/line", "/advent.", "bytes/ln", "pipe MiB");
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Figures& f = figures[i];
    std::printf("%-22s", all[i].name.c_str());
    print_number(" %9.3f", f.start * 1e3);
    print_ratio(f.start, trivial.start);
    print_number(" %9.2f", f.session_rss / 1024.0);
    print_number(" %9.2f", f.per_answer < 0 ? -1 : f.per_answer * 1e6);
    print_ratio(f.per_answer, cat.per_answer);
    print_number(" %9.3f", f.per_line < 0 ? -1 : f.per_line * 1e6);
    print_ratio(f.per_line, adventure);
    print_number(" %9.1f", f.bytes_per_line);
    print_number(" %9.2f", f.piped_rss > 0 ? f.piped_rss / 1024.0 : -1);
    std::printf("\n");
  }
  if (classic == nullptr)
    std::printf("\n(%s is not installed: apt-get install bsdgames adds the classic adventure)\n",
                options.adventure.c_str());
  std::printf("\n");
  // The game is the first program.
  const auto trivial_index = static_cast<std::size_t>(&trivial - figures.data());
  for (const bool played_before : {false, true}) {
    std::string ratios;
    bool every_set = true;
    for (const auto& this_set : rounds[played_before ? 1 : 0]) {
      std::vector<double> each;
      for (std::size_t run = 0; run < this_set[0].size(); ++run) {
        each.push_back(this_set[0][run] / this_set[trivial_index][run]);
      }
      const double ratio = median(each);
      ratios += (ratios.empty() ? "" : ", ") + shown(ratio);
      every_set = every_set && ratio <= start_up_aim;
    }
    report_aim(
        std::string("start-up / trivial dynamically linked C program, ") +
            (played_before ? "a start after a game played before"
                           : "a first start, saving on (" + std::to_string(figures[0].start_saves) +
                                 " saves counted in all starts)") +
            ": median ratio of each set of " + std::to_string(options.start_runs) +
            " paired rounds",
        ratios, "<= " + shown(start_up_aim, 1) + " in every set", every_set);
  }
  if (trivial_static != nullptr && trivial_static->session_rss > 0) {
    const double ratio = static_cast<double>(figures[0].session_rss) /
                         static_cast<double>(trivial_static->session_rss);
    report_aim("peak memory of a pty session / trivial static C program, saving on (" +
                   std::to_string(figures[0].session_saves) + " saves counted)",
               shown(ratio) + " (" + shown(figures[0].session_rss / 1024.0) + " / " +
                   shown(trivial_static->session_rss / 1024.0) + " MiB)",
               "<= " + shown(memory_aim), ratio <= memory_aim);
  }
  return 0;
}

}  // namespace
}  // namespace mudfangs::bench

int main(int argc, char** argv) {
  mudfangs::bench::Options options;
  mudfangs::bench::read_flags(argc, argv, [&](std::string_view name, const char* value) {
    if (name == "--game") options.game = value;
    if (name == "--before") options.before = value;
    if (name == "--trivial") options.trivial = value;
    if (name == "--trivial-static") options.trivial_static = value;
    if (name == "--start-sets") options.start_sets = std::atoi(value);
    if (name == "--adventure") options.adventure = value;
    if (name == "--start-runs") options.start_runs = std::atoi(value);
    if (name == "--lines") options.lines = std::atol(value);
    if (name == "--answers") options.answers = std::atol(value);
    if (name == "--repeats") options.repeats = std::atoi(value);
  });
  if (options.game.empty() || options.trivial.empty() || options.start_runs < 1 ||
      options.start_sets < 1 || options.lines < 100 || options.answers < 1 || options.repeats < 1) {
    std::fprintf(stderr,
                 "usage: %s --game PATH --trivial PATH [--trivial-static PATH] [--before PATH] "
                 "[--adventure PATH] [--start-runs N] [--start-sets N] [--lines N] [--answers N] "
                 "[--repeats N]\n",
                 argv[0]);
    return 2;
  }
  return mudfangs::bench::run_tool("mudfangs_peers", [&] { return mudfangs::bench::run(options); });
}
