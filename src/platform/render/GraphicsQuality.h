#pragma once
// The graphics quality a player picks in the driving scene's settings: what
// each level costs and shows. The 3D view is drawn at `render_scale` of the
// window's resolution and stretched to it (the HUD stays sharp, at full
// resolution); `shadows` turns the sun's shadows on; `mirrors_per_frame`
// mirror targets are refreshed each frame in turn (0: all of them).
//
//   low     0.5, no shadows,                   one mirror a frame
//   medium  0.7, shadows drawn every other frame, one mirror a frame
//                (three mirrors: 20 Hz each at 60 frames a second)
//   high    1.0, shadows every frame,             every mirror every frame
//
// Automatic (the first-run value) is medium on a software renderer and high
// on a real GPU. Scenes without a choice keep the full look (high).
#include <optional>
#include <string>

namespace platform {

enum class QualityChoice { automatic = -1, low = 0, medium = 1, high = 2 };

struct GraphicsQuality {
  float render_scale = 1.0f;
  bool shadows = true;
  int mirrors_per_frame = 0;
  int shadow_interval = 1;  // the shadow map is drawn every this many frames

  static GraphicsQuality of(QualityChoice choice, bool software_renderer);
  // The level automatic stands for on this renderer; others as they are.
  static QualityChoice resolve(QualityChoice choice, bool software_renderer);
  // A stored value as a choice: -1..2, anything else automatic.
  static QualityChoice from_stored(int value);
  // The next choice a press of the settings button picks:
  // automatic, low, medium, high, automatic...
  static QualityChoice next(QualityChoice choice);
  static std::string caption(QualityChoice choice);  // "AUTO", "LOW", "MEDIUM", "HIGH"
};

}  // namespace platform
