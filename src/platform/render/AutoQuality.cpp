#include "platform/render/AutoQuality.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The band, as parts of the budget, that the 90th percentile is held in:
// low enough that the slowest frames (a frame that draws the shadow map
// and a mirror) stay inside the budget too.
constexpr double free_high = 0.8, free_low = 0.58;
// Paced frames take whole refresh periods: down only when frames miss the
// budget's period, up when they would fit in half of it.
constexpr double paced_high = 1.2, paced_low = 0.6;
constexpr int paced_probe_looks = 40;  // held below the best this long: try a step up
constexpr int longest_hold_off = 64;

}  // namespace

double AutoQuality::budget_for(const Machine& m) {
  // Enough cores draw the software renderer's frame in time for 60 a second.
  if (m.browser || (m.software && m.cores < 8)) return 1000.0 / 30.0;
  return 1000.0 / 60.0;
}

AutoQuality::State AutoQuality::start(const Machine& m) {
  if (m.browser) return {m.software ? min_scale : 0.7f, 1};
  if (!m.software) return {max_scale, GraphicsQuality::top_tier};
  return {m.cores <= 2 ? 0.55f : 0.7f, 1};
}

AutoQuality::AutoQuality(const Machine& machine)
    : machine_(machine), state_(start(machine)), budget_(budget_for(machine)) {
  times_.reserve(window);
}

void AutoQuality::restart(const std::string& scene) {
  times_.clear();
  skip_ = settle_frames;
  if (held_ || scene == scene_) return;
  scenes_[scene_] = state_;
  scene_ = scene;
  auto it = scenes_.find(scene);
  state_ = it != scenes_.end() ? it->second : start(machine_);
}

void AutoQuality::hold(const State& state) {
  state_ = {std::clamp(state.scale, min_scale, max_scale), std::clamp(state.tier, 0, GraphicsQuality::top_tier)};
  held_ = true;
}

bool AutoQuality::step_down(int steps) {
  if (state_.tier == GraphicsQuality::top_tier) {
    --state_.tier;
    return true;
  }
  if (state_.scale > min_scale + 1e-4f) {
    state_.scale = std::max(min_scale, state_.scale - scale_step * static_cast<float>(steps));
    return true;
  }
  if (state_.tier > 0) {
    --state_.tier;
    return true;
  }
  return false;
}

bool AutoQuality::step_up(int steps) {
  if (state_.tier == 0) {
    ++state_.tier;
    return true;
  }
  if (state_.scale < max_scale - 1e-4f) {
    state_.scale = std::min(max_scale, state_.scale + scale_step * static_cast<float>(steps));
    return true;
  }
  if (state_.tier < GraphicsQuality::top_tier) {
    ++state_.tier;
    return true;
  }
  return false;
}

bool AutoQuality::add_frame(double ms) {
  if (held_ || !(ms >= 0.0)) return false;
  if (skip_ > 0) {
    --skip_;
    return false;
  }
  times_.push_back(ms);
  if (static_cast<int>(times_.size()) < window) return false;
  std::sort(times_.begin(), times_.end());
  const double q = times_[static_cast<std::size_t>(window * 9 / 10)];
  times_.clear();
  ++looks_since_up_;
  if (looks_since_up_ == 8) hold_off_next_ = 4;  // the last step up has stuck
  if (hold_off_ > 0) --hold_off_;

  const double high = (machine_.paced ? paced_high : free_high) * budget_;
  const double low = (machine_.paced ? paced_low : free_low) * budget_;
  // Scale steps toward the middle of the band: a frame's cost goes with its
  // pixels, the square of the scale, for most of it.
  const double aim = (high + low) / 2.0;
  const auto steps_toward = [&](double ratio) {
    const double want = state_.scale * std::sqrt(ratio);
    return std::clamp(static_cast<int>(std::lround(std::abs(want - state_.scale) / scale_step)), 1, 4);
  };
  bool changed = false;
  if (q > high) {
    changed = step_down(steps_toward(aim / q));
    if (changed && looks_since_up_ <= 2) {
      // The last step up did not fit: the next waits, longer each time.
      hold_off_ = hold_off_next_;
      hold_off_next_ = std::min(hold_off_next_ * 2, longest_hold_off);
    }
    looks_held_below_ = 0;
  } else if (hold_off_ == 0 && (q < low || (machine_.paced && ++looks_held_below_ >= paced_probe_looks))) {
    changed = step_up(q < low ? steps_toward(aim / std::max(q, 1e-3)) : 1);
    if (changed) looks_since_up_ = 0;
    looks_held_below_ = 0;
  }
  if (changed) skip_ = settle_frames;
  return changed;
}

}  // namespace platform
