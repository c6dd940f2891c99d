#pragma once

#include <cstdint>

namespace mudfangs::bench {

// Calls of operator new in this process so far (the benchmark binary replaces it to count).
std::uint64_t allocations();

}  // namespace mudfangs::bench
