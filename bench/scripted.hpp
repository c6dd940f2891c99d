#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "console/random.hpp"

namespace mudfangs::bench {

// Hands out a fixed cycle of values of random_unit; every reseed starts the cycle again.
class CycleRandom final : public RandomSource {
 public:
  explicit CycleRandom(std::vector<double> values) : values_(std::move(values)) {}
  double random_unit() override;
  void seed_random() override { next_ = 0; }

 private:
  std::vector<double> values_;
  std::size_t next_ = 0;
};

// The game's own source with its seeds from a counter instead of the clock: the same seed number
// gives the same game as --seed does, and each new game in a run gets the next seed.
class CountedRandom final : public RandomSource {
 public:
  explicit CountedRandom(std::uint32_t first_seed = 1) : first_(first_seed), next_(first_seed) {}
  double random_unit() override { return seeded_.random_unit(); }
  void seed_random() override {
    seeded_ = ClockRandom(next_++);
    seeded_.seed_random();
  }
  // Makes the next reseed give the same games again from the first seed.
  void restart() { next_ = first_; }

 private:
  std::uint32_t first_;
  std::uint32_t next_;
  ClockRandom seeded_{first_};
};

}  // namespace mudfangs::bench
