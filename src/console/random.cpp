/*
 * Chooses the seed that random_unit loads before its next draw.
 */
#include "console/random.hpp"

#include <cstring>

namespace mudfangs {

void ClockRandom::seed_random() {
  if (fixed_seed_) {
    pending_seed_ = fixed_seed_;
    return;
  }
  const double seconds = time_of_day_ != nullptr ? time_of_day_() : 0.0;
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof seconds);
  std::memcpy(&bits, &seconds, sizeof bits);
  // Folds the high word into the low, so both affect the seed.
  pending_seed_ = static_cast<std::uint32_t>(bits ^ (bits >> 32));
}

}  // namespace mudfangs
