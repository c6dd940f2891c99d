#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/random.hpp"

namespace mudfangs::fuzz {

// Hands out the draws of a fuzz input: each byte is byte / 256, and once they run out every draw
// is 0.
class ByteRandom final : public RandomSource {
 public:
  explicit ByteRandom(std::string_view draws) : draws_(draws) {}
  double random_unit() override {
    if (at_ == draws_.size()) return 0.0;
    return static_cast<unsigned char>(draws_[at_++]) / 256.0;
  }
  void seed_random() override {}

 private:
  std::string_view draws_;
  std::size_t at_ = 0;
};

// A seed of real play for fuzz_game: the typed lines, each ended by \n, then a NUL byte, then one
// byte per random draw in the order the game makes them (byte / 256 is the draw). After the
// draws run out every draw is 0: the lowest value of every range.
struct PlaySeed {
  std::string name;  // its file in fuzz/corpus/game
  std::vector<std::string> lines;
  std::string draws;
  std::string bytes() const;
};

// A won game, a defeat by Draconis, and a death by the vents, at the puzzle and in battle.
std::vector<PlaySeed> play_seeds();

}  // namespace mudfangs::fuzz
