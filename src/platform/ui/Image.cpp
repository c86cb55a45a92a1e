/*
 * Derives the short sprite name and the fill level to draw.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/core/Registry.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::Image, "Image");

std::string Image::sprite_name() const {
  const auto slash = sprite.find_last_of('/');
  return slash == std::string::npos ? sprite : sprite.substr(slash + 1);
}

void Image::set_fill_amount(float f) { fill_amount = std::clamp(f, 0.0f, 1.0f); }

float Image::fill() const {
  if (fill_method == FillMethod::none) return 1.0f;
  // Clamped here too, since fill_amount is public and can be written without set_fill_amount().
  return std::clamp(fill_amount, 0.0f, 1.0f);
}

}  // namespace platform
