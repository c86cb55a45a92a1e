/*
 * Draws uniform numbers from the one generator, which an empty range leaves untouched.
 */
#include "platform/core/Random.h"

namespace platform {

int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  std::uniform_int_distribution<long long> d(lo, static_cast<long long>(hi) - 1);
  return static_cast<int>(d(generator_));
}

float Random::range(float lo, float hi) {
  // The negated test also catches a NaN bound, which returns lo.
  if (!(hi > lo)) return lo;
  std::uniform_real_distribution<float> d(lo, hi);
  return d(generator_);
}

}  // namespace platform
