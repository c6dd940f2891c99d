// Lets a run fix the wall clock that seeds the game's random source (MUDFANGS_FIXED_TIME, seconds
// since the epoch), so that a game the pilot played in process can be played again, draw for
// draw, by the real executable, whose shim fixes its clock the same way.
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name): libc names its own
extern "C" int clock_gettime(clockid_t clock, timespec* now) noexcept {
  using Real = int (*)(clockid_t, timespec*);
  static const Real real = [] {
    void* found = dlsym(RTLD_NEXT, "clock_gettime");
    Real function = nullptr;
    std::memcpy(&function, &found, sizeof found);
    return function;
  }();
  const char* fixed = clock == CLOCK_REALTIME ? std::getenv("MUDFANGS_FIXED_TIME") : nullptr;
  if (fixed == nullptr) return real(clock, now);
  const double seconds = std::strtod(fixed, nullptr);
  now->tv_sec = static_cast<time_t>(seconds);
  now->tv_nsec = static_cast<long>((seconds - static_cast<double>(now->tv_sec)) * 1e9);
  return 0;
}
