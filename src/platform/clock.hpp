#pragma once

namespace mudfangs {

// Seconds since midnight, with their fraction: the time of day the clock-seeded random source
// starts from. Each system's clock defines it.
double seconds_since_midnight();

}  // namespace mudfangs
