#include <windows.h>

#include "platform/clock.hpp"

namespace mudfangs {

double seconds_since_midnight() {
  // The precise clock for the fraction, so that two starts within a millisecond still differ;
  // the local time of day from the same instant.
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  FILETIME local{};
  SYSTEMTIME time{};
  if (FileTimeToLocalFileTime(&now, &local) == 0 || FileTimeToSystemTime(&local, &time) == 0) {
    GetLocalTime(&time);
  }
  ULARGE_INTEGER ticks{};  // hundreds of nanoseconds
  ticks.LowPart = local.dwLowDateTime;
  ticks.HighPart = local.dwHighDateTime;
  const double fraction = static_cast<double>(ticks.QuadPart % 10'000'000) / 1e7;
  return time.wHour * 3600.0 + time.wMinute * 60.0 + time.wSecond + fraction;
}

}  // namespace mudfangs
