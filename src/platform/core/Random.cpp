#include "platform/core/Random.h"

#include <random>

namespace platform {
namespace {
std::mt19937_64& generator() {
  static std::mt19937_64 g(std::random_device{}());
  return g;
}
}  // namespace

void Random::seed(std::uint64_t s) { generator().seed(s); }

int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  std::uniform_int_distribution<long long> d(lo, static_cast<long long>(hi) - 1);
  return static_cast<int>(d(generator()));
}

float Random::range(float lo, float hi) {
  if (!(hi > lo)) return lo;
  std::uniform_real_distribution<float> d(lo, hi);
  return d(generator());
}

}  // namespace platform
