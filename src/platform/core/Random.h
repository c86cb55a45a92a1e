#pragma once
// The platform's random numbers: one generator for the process, seeded from
// --seed so a run can be repeated.
#include <cstdint>

namespace platform {

class Random {
 public:
  static void seed(std::uint64_t s);
  // Uniform integer in [lo, hi); lo when the range is empty.
  static int range(int lo, int hi);
  // Uniform float in [lo, hi].
  static float range(float lo, float hi);
  static float value() { return range(0.0f, 1.0f); }
};

}  // namespace platform
