#pragma once
// The clock of the running game, read by components through Engine::time().
#include <cstdint>

namespace platform {

struct Time {
  static constexpr float fixed_dt = 1.0f / 60.0f;  // one physics step
  static constexpr float max_dt = 0.05f;           // a slow frame slows the game

  float real_dt = 0.0f;       // unscaled frame time, capped at max_dt
  float dt = 0.0f;            // real_dt * time_scale
  float time_scale = 1.0f;    // 0 stops game time and physics
  double real_time = 0.0;     // unscaled seconds since start
  double game_time = 0.0;     // scaled seconds since start
  double scene_time = 0.0;    // scaled seconds since the scene finished loading
  std::uint64_t frame = 0;    // frames since start
  std::uint64_t fixed_steps = 0;  // physics steps since start
  float fixed_accumulator = 0.0f;
};

}  // namespace platform
