// Scenes per second and heap allocations per scene, running the real scenes on the virtual
// console with a scripted keyboard and random source.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "pieces.hpp"
#include "platform/clock.hpp"

namespace mudfangs::bench {
namespace {

void run_piece(benchmark::State& bench_state, const Piece& piece, Display display) {
  Rig rig(piece, display);
  // The first pieces size the buffers that grow (the encoder's own is fixed, sent at its 8 KiB
  // mark); the steady state after them is what counts.
  for (std::uint64_t warm = 0; warm < 20000;) {
    const auto scenes = rig.run();
    if (!scenes) {
      bench_state.SkipWithError("the piece did not reach its end");
      return;
    }
    warm += *scenes;
  }
  std::uint64_t scenes = 0;
  const std::uint64_t allocations_before = allocations();
  for (auto _ : bench_state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the idiom
    scenes += rig.run().value_or(0);
  }
  const auto allocated = static_cast<double>(allocations() - allocations_before);
  bench_state.SetItemsProcessed(static_cast<std::int64_t>(scenes));
  bench_state.counters["scenes/piece"] =
      static_cast<double>(scenes) / static_cast<double>(bench_state.iterations());
  bench_state.counters["allocs/scene"] = scenes ? allocated / static_cast<double>(scenes) : 0.0;
}

// The game's own reseed, run each time the title is reached.
void clock_reseed(benchmark::State& bench_state) {
  ClockRandom random(seconds_since_midnight);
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
  static std::vector<Piece> pieces = all_pieces();
  // The title pieces once more with the game's own clock-seeded source, which they do not need.
  const std::size_t scripted = pieces.size();
  for (std::size_t i = 0; i < scripted; ++i) {
    if (pieces[i].luck == Luck::cycle && pieces[i].first == pieces[i].stop &&
        pieces[i].name.rfind("title", 0) == 0) {
      Piece clocked = pieces[i];
      clocked.name += "+clock";
      clocked.luck = Luck::clock;
      pieces.push_back(clocked);
    }
  }
  for (const Piece& piece : pieces) {
    if (piece.luck != Luck::clock) {
      benchmark::RegisterBenchmark((piece.name + "/virtual").c_str(), run_piece, piece,
                                   Display::none);
    }
    benchmark::RegisterBenchmark((piece.name + "/ansi").c_str(), run_piece, piece, Display::ansi);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
