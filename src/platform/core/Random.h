#pragma once
// Random numbers of one engine, seeded from --seed so a run can be repeated.
#include <cstdint>
#include <random>

namespace platform {

class Random {
 public:
  Random() : generator_(std::random_device{}()) {}
  explicit Random(std::uint64_t s) : generator_(s) {}

  void seed(std::uint64_t s) { generator_.seed(s); }
  // Uniform integer in [lo, hi); lo when the range is empty.
  int range(int lo, int hi);
  // Uniform float in [lo, hi].
  float range(float lo, float hi);
  float value() { return range(0.0f, 1.0f); }

 private:
  std::mt19937_64 generator_;
};

}  // namespace platform
