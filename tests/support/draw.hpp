#pragma once

namespace mudfangs::test {

// The value of random_unit that makes a whole-number draw from low to high give value: the
// middle of the value's slice of [0, 1), well clear of rounding at its edges.
constexpr double draw(int value, int low, int high) {
  return (value - low + 0.5) / (high - low + 1);
}

}  // namespace mudfangs::test
