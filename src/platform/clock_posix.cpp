#include <ctime>

#include "platform/clock.hpp"

namespace mudfangs {

// The time of day on the system clock, counted from midnight UTC: the seed needs a time that
// changes, not the local one, and leaving out the time zone spares reading its database.
double seconds_since_midnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  constexpr std::time_t day = std::time_t{24} * 60 * 60;
  return static_cast<double>(now.tv_sec % day) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace mudfangs
