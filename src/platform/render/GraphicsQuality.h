#pragma once
// The graphics quality a player picks in the driving scene's settings, and
// what each level costs and shows; every scene draws at it. The 3D view is
// drawn at `render_scale` of the window's resolution and stretched to it
// (the HUD stays sharp, at full resolution); `shadows` turns the sun's
// shadows on; `mirrors_per_frame` mirror targets are refreshed each frame
// in turn (0: all of them). Below the scale, three tiers:
//
//   tier 0  no shadows,                   one mirror a frame
//   tier 1  shadows drawn every other frame, one mirror a frame
//                (three mirrors: 20 Hz each at 60 frames a second)
//   tier 2  shadows every frame,             every mirror every frame
//
//   low     0.5, tier 0       medium  0.7, tier 1       high  1.0, tier 2
//
// Automatic (the first-run value) measures the frame time and moves the
// scale and the tiers to hold a budget (AutoQuality). Without a choice
// (tests, tools) a scene has the full look (high).
#include <string>

namespace platform {

enum class QualityChoice { automatic = -1, low = 0, medium = 1, high = 2 };

struct GraphicsQuality {
  static constexpr int top_tier = 2;

  float render_scale = 1.0f;
  bool shadows = true;
  int mirrors_per_frame = 0;
  int shadow_interval = 1;  // the shadow map is drawn every this many frames

  // A scale (0.5 .. 1) and a tier (0 .. 2) as what they draw.
  static GraphicsQuality at(float render_scale, int tier);
  // A fixed level (low, medium or high; automatic is not one: high).
  static GraphicsQuality of(QualityChoice choice);
  // A stored value as a choice: -1..2, anything else automatic.
  static QualityChoice from_stored(int value);
  // The next choice a press of the settings button picks:
  // automatic, low, medium, high, automatic...
  static QualityChoice next(QualityChoice choice);
  static std::string caption(QualityChoice choice);  // "AUTO", "LOW", "MEDIUM", "HIGH"

  bool operator==(const GraphicsQuality&) const = default;
};

}  // namespace platform
