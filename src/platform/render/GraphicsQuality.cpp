#include "platform/render/GraphicsQuality.h"

#include <algorithm>

namespace platform {

GraphicsQuality GraphicsQuality::at(float render_scale, int tier) {
  GraphicsQuality q;
  q.render_scale = std::clamp(render_scale, 0.1f, 1.0f);
  switch (std::clamp(tier, 0, top_tier)) {
    case 0:
      q.shadows = false;
      q.mirrors_per_frame = 1;
      break;
    case 1:
      q.mirrors_per_frame = 1;
      q.shadow_interval = 2;
      break;
    default:
      break;
  }
  return q;
}

GraphicsQuality GraphicsQuality::of(QualityChoice choice) {
  switch (choice) {
    case QualityChoice::low:
      return at(0.5f, 0);
    case QualityChoice::medium:
      return at(0.7f, 1);
    default:
      return at(1.0f, top_tier);
  }
}

QualityChoice GraphicsQuality::from_stored(int value) {
  if (value < -1 || value > 2) return QualityChoice::automatic;
  return static_cast<QualityChoice>(value);
}

QualityChoice GraphicsQuality::next(QualityChoice choice) {
  switch (choice) {
    case QualityChoice::automatic:
      return QualityChoice::low;
    case QualityChoice::low:
      return QualityChoice::medium;
    case QualityChoice::medium:
      return QualityChoice::high;
    default:
      return QualityChoice::automatic;
  }
}

std::string GraphicsQuality::caption(QualityChoice choice) {
  switch (choice) {
    case QualityChoice::low:
      return "LOW";
    case QualityChoice::medium:
      return "MEDIUM";
    case QualityChoice::high:
      return "HIGH";
    default:
      return "AUTO";
  }
}

}  // namespace platform
