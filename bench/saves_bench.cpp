// What saving costs: a room redraw with saving on (the state is written out and compared, then
// nothing is saved), one save to a real file, and the saves of a whole won game.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "alloc_count.hpp"
#include "pieces.hpp"
#include "platform/file_store.hpp"
#include "save/save_text.hpp"
#include "save/saved_game.hpp"
#include "support/saves.hpp"

namespace mudfangs::bench {
namespace {

// Keeps the last text in memory, so a benchmark sees the game's own work only.
class MemoryStore final : public SaveStore {
 public:
  Claim claim(std::string&) override { return Claim::ours; }
  Loaded load() override { return {}; }
  Saved save(std::string_view text) override {
    text_ = text;
    ++saves;
    return {true, std::nullopt};
  }
  StoreFailure remove() override { return std::nullopt; }
  StoreFailure set_aside() override { return std::nullopt; }
  int saves = 0;

 private:
  std::string text_;
};

const Piece* find_piece(const std::vector<Piece>& pieces, const std::string& name) {
  for (const Piece& piece : pieces) {
    if (piece.name == name) return &piece;
  }
  return nullptr;
}

const std::vector<Piece>& pieces() {
  static const std::vector<Piece> all = all_pieces();
  return all;
}

void room_redraw_saving(benchmark::State& bench_state, Display display) {
  const Piece* piece = find_piece(pieces(), "room_redraw");
  if (!piece) return bench_state.SkipWithError("no room_redraw piece");
  Rig rig(*piece, display);
  MemoryStore store;
  SavedGame saved(store);
  saved.start();
  rig.game().saved_game = &saved;
  for (int warm = 0; warm < 20000; ++warm) rig.run();
  const std::uint64_t allocations_before = allocations();
  std::uint64_t scenes = 0;
  for (auto _ : bench_state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the idiom
    scenes += rig.run().value_or(0);
  }
  bench_state.counters["allocs/scene"] =
      scenes ? static_cast<double>(allocations() - allocations_before) / static_cast<double>(scenes)
             : 0.0;
  bench_state.counters["saves"] = store.saves;
}
BENCHMARK_CAPTURE(room_redraw_saving, virtual, Display::none);
BENCHMARK_CAPTURE(room_redraw_saving, ansi, Display::ansi);

// One save to a file, all of it: written to saved-game.new, synced, renamed over the save, the
// folder synced. The game waits for each step.
void file_save(benchmark::State& bench_state) {
  char pattern[] = "/tmp/mudfangs-bench-XXXXXX";
  if (!::mkdtemp(pattern)) return bench_state.SkipWithError("no temporary folder");
  {
    FileStore store(std::string(pattern) + "/mudfangs");
    std::string reason;
    if (store.claim(reason) != SaveStore::Claim::ours) {
      bench_state.SkipWithError(reason.c_str());
    } else {
      GameState state{.room = 3, .level = 1, .hp = 30, .encounter_at = 7, .passage_location = 2};
      const std::string texts[] = {test::saved_text(state),
                                   (state.steps = 1, test::saved_text(state))};
      int next = 0;
      for (auto _ : bench_state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        if (store.save(texts[next ^= 1]).failure) bench_state.SkipWithError("the save failed");
      }
    }
  }
  std::filesystem::remove_all(pattern);
}
BENCHMARK(file_save)->UseRealTime();

// The saves of the won game: one for each room drawn whose state changed since the last.
void whole_game_saves(benchmark::State& bench_state) {
  const Piece* piece = find_piece(pieces(), "whole_game");
  if (!piece) return bench_state.SkipWithError("no whole_game piece");
  Rig rig(*piece, Display::none);
  MemoryStore store;
  SavedGame saved(store);
  saved.start();
  rig.game().saved_game = &saved;
  std::uint64_t scenes = 0;
  int games = 0;
  for (auto _ : bench_state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    scenes += rig.run().value_or(0);
    ++games;
  }
  bench_state.counters["saves/game"] = static_cast<double>(store.saves) / games;
  bench_state.counters["scenes/game"] = static_cast<double>(scenes) / games;
}
BENCHMARK(whole_game_saves);

}  // namespace
}  // namespace mudfangs::bench
