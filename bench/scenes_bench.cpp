// Scenes per second and heap allocations per scene, running the real scenes on the virtual
// console with a scripted keyboard and random source.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "console/console.hpp"
#include "console/terminal.hpp"
#include "menus/title_menu.hpp"
#include "scripted.hpp"
#include "world/scene.hpp"

namespace mudfangs::bench {
namespace {

enum class Display { none, ansi };
// The scripted values, or the game's own clock-seeded source (only where luck changes nothing).
enum class Luck { scripted, clock };

// One repeated piece of play: the state it starts from, the lines typed (over and over), the
// random values drawn (over and over), the scene it starts at and the scene that ends it.
struct Loop {
  const char* name;
  Luck luck_allowed;  // clock: the piece plays the same whatever the draws
  std::vector<std::string> lines;
  std::vector<double> draws;
  Scene first;
  Scene stop;  // the piece ends when this scene is about to run again
  std::function<void(GameState&)> prepare = [](GameState&) {};
};

// The console with no display, or with the real terminal encoder writing to /dev/null.
struct Rig {
  Rig(const Loop& loop, Display display, Luck luck)
      : keyboard(loop.lines, ReplayKeyboard::AtEnd::start_again), scripted(loop.draws) {
    RandomSource& random = luck == Luck::clock ? static_cast<RandomSource&>(clock) : scripted;
    if (display == Display::ansi) {
      null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
      terminal = std::make_unique<Terminal>(-1, null_fd);
    }
    console = std::make_unique<Console>(keyboard, random, terminal.get());
    game = std::make_unique<Game>(Game{{}, *console});
  }
  ~Rig() {
    game.reset();
    console.reset();
    terminal.reset();
    if (null_fd >= 0) ::close(null_fd);
  }
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  ReplayKeyboard keyboard;
  CycleRandom scripted;
  ClockRandom clock;
  int null_fd = -1;
  std::unique_ptr<Terminal> terminal;
  std::unique_ptr<Console> console;
  std::unique_ptr<Game> game;
};

struct Until {
  Scene stop;
  std::uint64_t scenes = 0;
};

// Runs one piece of play and returns the scenes it ran.
std::uint64_t run_piece(const Loop& loop, Rig& rig) {
  loop.prepare(rig.game->state);
  Until until{loop.stop};
  const SceneWatch watch = [u = &until](Scene next) {
    if (u->scenes > 0 && next == u->stop) return false;
    ++u->scenes;
    return true;
  };
  const RunResult result = run_scenes(*rig.game, loop.first, watch);
  benchmark::DoNotOptimize(result);
  return until.scenes;
}

void run_loop(benchmark::State& bench_state, const Loop& loop, Display display, Luck luck) {
  Rig rig(loop, display, luck);
  // The first pieces size the buffers (the terminal's output buffer grows to its 64 KiB flush
  // mark); the steady state after them is what counts.
  for (std::uint64_t warm = 0; warm < 2000;) warm += run_piece(loop, rig);
  std::uint64_t scenes = 0;
  const std::uint64_t allocations_before = allocations();
  for (auto _ : bench_state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the idiom
    scenes += run_piece(loop, rig);
  }
  const auto allocated = static_cast<double>(allocations() - allocations_before);
  bench_state.SetItemsProcessed(static_cast<std::int64_t>(scenes));
  bench_state.counters["scenes/piece"] =
      static_cast<double>(scenes) / static_cast<double>(bench_state.iterations());
  bench_state.counters["allocs/scene"] = scenes ? allocated / static_cast<double>(scenes) : 0.0;
}

std::vector<Loop> loops() {
  const std::vector<double> title_draws{draw(7, 5, 9), draw(3, 1, 8)};
  return {
      {"title_menu", Luck::clock, {"5"}, title_draws, title_menu, title_menu},
      {"help_from_title", Luck::clock, {"2", ""}, title_draws, title_menu, title_menu},
      {"contact_screen", Luck::clock, {"4", ""}, title_draws, title_menu, title_menu},
  };
}

// The game's own reseed, run each time the title is reached.
void clock_reseed(benchmark::State& bench_state) {
  ClockRandom random;
  for (auto _ : bench_state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    random.seed_random();
    benchmark::DoNotOptimize(random.random_unit());
  }
}
BENCHMARK(clock_reseed);

}  // namespace
}  // namespace mudfangs::bench

int main(int argc, char** argv) {
  using namespace mudfangs::bench;
  static const std::vector<Loop> all = loops();
  for (const Loop& loop : all) {
    const std::string name = loop.name;
    benchmark::RegisterBenchmark((name + "/virtual").c_str(), run_loop, loop, Display::none,
                                 Luck::scripted);
    benchmark::RegisterBenchmark((name + "/ansi").c_str(), run_loop, loop, Display::ansi,
                                 Luck::scripted);
    if (loop.luck_allowed == Luck::clock) {
      benchmark::RegisterBenchmark((name + "/ansi+clock").c_str(), run_loop, loop, Display::ansi,
                                   Luck::clock);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
