#include "console/random.hpp"

#include <cstring>
#include <ctime>

namespace mudfangs {

double seconds_since_midnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

void ClockRandom::seed_random() {
  if (fixed_seed_) {
    engine_.seed(*fixed_seed_);
    return;
  }
  const double seconds = seconds_since_midnight();
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof seconds);
  std::memcpy(&bits, &seconds, sizeof bits);
  engine_.seed(static_cast<std::uint32_t>(bits ^ (bits >> 32)));
}

}  // namespace mudfangs
