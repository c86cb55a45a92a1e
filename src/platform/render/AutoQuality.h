#pragma once
// Automatic graphics quality: starts at a level chosen from the machine (a
// real GPU, a software renderer and how many cores it has, a browser), then
// measures the frame time and moves the 3D view's render scale (0.5 .. 1 in
// steps of 0.05) and, at its ends, the tiers of GraphicsQuality to hold a
// frame budget: 33 ms on a software renderer with few cores or in a
// browser, 16.7 ms elsewhere. Going down, the top tier (shadows every
// frame, every mirror every frame) goes first, then the scale, then the
// shadows; going up the other way round.
//
// Every `window` frames it looks at their 90th percentile: above `high` of
// the budget it steps down, below `low` it steps up (farther steps the
// farther it is off), in between it holds. A step up that has to be taken
// back holds the next ones off for longer each time. Where the display
// paces the frames (a browser, vsync), the times come in whole refresh
// periods, so the band is wider and, held below its best, it tries a step
// up now and then. The frame loop hands it each frame's time, from the
// start of one frame to the start of the next, and tells it of each scene.
#include <map>
#include <string>
#include <vector>

#include "platform/render/GraphicsQuality.h"

namespace platform {

class AutoQuality {
 public:
  struct Machine {
    bool software = false;  // the GPU is drawn on the CPU (llvmpipe, SwiftShader)
    bool browser = false;   // a web page (its renderer may not say what it is)
    bool paced = false;     // frames come at the display's refresh (vsync, a browser)
    int cores = 1;          // the processor cores the game may use
  };
  struct State {
    float scale = 1.0f;
    int tier = GraphicsQuality::top_tier;
    bool operator==(const State&) const = default;
  };

  static constexpr float min_scale = 0.5f;
  static constexpr float max_scale = 1.0f;
  static constexpr float scale_step = 0.05f;
  static constexpr int window = 30;       // frames per look
  static constexpr int settle_frames = 10;  // left out after a change or a new scene

  explicit AutoQuality(const Machine& machine);

  // Where a machine starts, and the budget it holds, in ms.
  static State start(const Machine& machine);
  static double budget_for(const Machine& machine);

  // One frame's time in ms; true when the quality changed with it.
  bool add_frame(double ms);
  // A new scene: its first frames load and build, so they are left out.
  // Each scene keeps its own state (a menu costs a fraction of a drive):
  // one seen before goes on where it was, a new one starts where the
  // machine does.
  void restart(const std::string& scene);
  // Holds a state from now on (a screenshot, the benchmark's floor).
  void hold(const State& state);

  const State& state() const { return state_; }
  GraphicsQuality quality() const { return GraphicsQuality::at(state_.scale, state_.tier); }
  double budget_ms() const { return budget_; }

 private:
  // One step (or `steps` scale steps) down or up; false at the end.
  bool step_down(int steps);
  bool step_up(int steps);

  Machine machine_;
  State state_;
  std::string scene_;
  std::map<std::string, State> scenes_;  // where each scene was left
  double budget_;
  bool held_ = false;
  std::vector<double> times_;
  int skip_ = settle_frames;
  int looks_since_up_ = 1000;  // looks since the last step up
  int hold_off_ = 0;           // looks before the next step up may come
  int hold_off_next_ = 4;      // how long the next take-back holds off
  int looks_held_below_ = 0;   // paced: looks held in the band below the best
};

}  // namespace platform
