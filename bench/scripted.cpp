/*
 * Deals scripted draws through a wrapping index.
 */
#include "scripted.hpp"

namespace mudfangs::bench {

double CycleRandom::random_unit() {
  if (values_.empty()) return 0.0;
  // Wraps before reading, so next_ may rest at size().
  if (next_ == values_.size()) next_ = 0;
  return values_[next_++];
}

}  // namespace mudfangs::bench
