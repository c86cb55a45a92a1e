#include "platform/render/GraphicsQuality.h"

namespace platform {

QualityChoice GraphicsQuality::resolve(QualityChoice choice, bool software_renderer) {
  if (choice != QualityChoice::automatic) return choice;
  return software_renderer ? QualityChoice::medium : QualityChoice::high;
}

GraphicsQuality GraphicsQuality::of(QualityChoice choice, bool software_renderer) {
  switch (resolve(choice, software_renderer)) {
    case QualityChoice::low:
      return {0.5f, false, 1, 1};
    case QualityChoice::medium:
      return {0.7f, true, 1, 2};
    default:
      return {1.0f, true, 0, 1};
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
