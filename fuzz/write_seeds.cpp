// Writes the seeds of real play into the game's corpus:
//   mudfangs_write_seeds fuzz/corpus/game
#include <cstdio>
#include <fstream>
#include <string>

#include "play_seeds.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  for (const mudfangs::fuzz::PlaySeed& seed : mudfangs::fuzz::play_seeds()) {
    std::ofstream out(std::string(argv[1]) + "/" + seed.name, std::ios::binary);
    out << seed.bytes();
    if (!out) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], seed.name.c_str());
      return 1;
    }
  }
  return 0;
}
