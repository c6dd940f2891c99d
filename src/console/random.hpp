#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace mudfangs {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Uniform on [0, 1), never 1.
  virtual double random_unit() = 0;
  virtual void seed_random() = 0;
};

// A real on [0, 1) from the top 24 bits of a 32-bit draw: exact in single precision, so it can
// never round up to 1.
constexpr double unit_from_bits(std::uint32_t bits) {
  return static_cast<double>(bits >> 8) * (1.0 / 16777216.0);
}

// The game's own source, seeded from the time of day, or from a fixed seed that replays a game.
// The seed is taken at the call and the engine seeded from it at the first draw after, so that a
// screen shown before any draw (the title) waits for neither.
class ClockRandom final : public RandomSource {
 public:
  // The time of day, in seconds since midnight with their fraction: each platform's clock.
  using TimeOfDay = double (*)();
  explicit ClockRandom(TimeOfDay time_of_day,
                       std::optional<std::uint32_t> fixed_seed = std::nullopt)
      : time_of_day_(time_of_day), fixed_seed_(fixed_seed) {}
  // Replays the game of a fixed seed; no clock is read.
  explicit ClockRandom(std::uint32_t fixed_seed) : fixed_seed_(fixed_seed) {}
  double random_unit() override {
    if (pending_seed_) {
      engine_.seed(*pending_seed_);
      pending_seed_.reset();
    }
    return unit_from_bits(static_cast<std::uint32_t>(engine_()));
  }
  void seed_random() override;

 private:
  TimeOfDay time_of_day_ = nullptr;
  std::optional<std::uint32_t> fixed_seed_;
  std::optional<std::uint32_t> pending_seed_;
  std::mt19937 engine_;
};

}  // namespace mudfangs
