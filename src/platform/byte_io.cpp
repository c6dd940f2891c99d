#include "platform/byte_io.hpp"

#include <algorithm>
#include <cstring>

namespace mudfangs {
namespace {

constexpr int standard_error = 2;

}  // namespace

// The same line on every system, through that system's write_all.
int report(const IoFailure& failure) noexcept {
  // Pieced together in place, cut short rather than overrun; the line end always fits.
  char line[256];
  std::size_t length = 0;
  for (const std::string_view part :
       {std::string_view("mudfangs: cannot "), std::string_view(failure.what),
        std::string_view(": "), std::string_view(std::strerror(failure.error))}) {
    const std::size_t taken = std::min(part.size(), sizeof line - 1 - length);
    std::memcpy(line + length, part.data(), taken);
    length += taken;
  }
  line[length++] = '\n';
  write_all(standard_error, {line, length});
  return failure_status;
}

}  // namespace mudfangs
