// Peak resident memory of the game's own code over a whole game and over a million scenes: the
// pieces replayed on the console with the real terminal encoder writing to /dev/null. Without
// the benchmark library, so that the figure is the game's.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "menus/title_menu.hpp"
#include "pieces.hpp"
#include "support/autopilot.hpp"

namespace {

// The won game as its seed on the first line, then every line the pilot typed.
int write_won_game(const char* path, const std::string& seed,
                   const std::vector<std::string>& lines) {
  std::FILE* out = std::fopen(path, "w");
  if (out == nullptr) return 1;
  std::fprintf(out, "%s\n", seed.c_str());
  for (const std::string& line : lines) std::fprintf(out, "%s\n", line.c_str());
  std::fclose(out);
  std::printf("recorded a won game of %zu lines with the seed %s in %s\n", lines.size(),
              seed.c_str(), path);
  return 0;
}

// Plays whole games with the pilot on the game's own source under --seed 1, 2, ... and writes the
// first won game as its seed and its lines, for the real executable to replay with that seed.
int record_seeded_game(const char* path) {
  if (const auto won = mudfangs::harness::first_won_game(200)) {
    return write_won_game(path, std::to_string(won->seed), won->lines);
  }
  std::fprintf(stderr, "mudfangs_replay: the pilot won no game on the first 200 seeds\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace mudfangs::bench;
  if (argc == 3 && std::string(argv[1]) == "--record-seed") return record_seeded_game(argv[2]);
  const std::string wanted = argc > 1 ? argv[1] : "whole_game";
  const std::uint64_t most = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 0;
  // "virtual": no display at all, to tell the terminal encoder's share of the memory.
  const Display display =
      argc > 3 && std::string(argv[3]) == "virtual" ? Display::none : Display::ansi;
  const std::vector<Piece> pieces = all_pieces();
  const Piece* piece = nullptr;
  for (const Piece& candidate : pieces) {
    if (candidate.name == wanted) piece = &candidate;
  }
  if (piece == nullptr) {
    std::fprintf(stderr, "mudfangs_replay: no piece \"%s\" (yet)\n", wanted.c_str());
    return 1;
  }
  Rig rig(*piece, display);
  std::uint64_t scenes = 0;
  std::uint64_t runs = 0;
  const auto start = std::chrono::steady_clock::now();
  do {
    const auto ran = rig.run();
    if (!ran) {
      std::fprintf(stderr, "mudfangs_replay: %s did not reach its end\n", wanted.c_str());
      return 1;
    }
    scenes += *ran;
    ++runs;
  } while (scenes < most);
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  if (std::getenv("MUDFANGS_REPLAY_SHOW")) {
    std::printf("seed %u, %zu lines:", piece->seed, piece->lines.size());
    for (const std::string& line : piece->lines) std::printf(" [%s]", line.c_str());
    std::printf("\n");
    const mudfangs::Screen& screen = rig.game().console.screen();
    for (int row = 1; row <= mudfangs::screen_rows; ++row)
      std::printf("%2d|%s\n", row, screen.text(row).c_str());
  }
  std::printf("%-14s %6llu runs %9llu scenes %9.0f scenes/s  peak RSS %.2f MiB\n", wanted.c_str(),
              static_cast<unsigned long long>(runs), static_cast<unsigned long long>(scenes),
              static_cast<double>(scenes) / seconds.count(), usage.ru_maxrss / 1024.0);
  return 0;
}
