#include "platform/render/Light.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace platform {

CURBSIDE_COMPONENT(Light);

LightKind Light::light_kind() const {
  if (kind == "point") return LightKind::point;
  if (kind == "spot") return LightKind::spot;
  return LightKind::directional;
}

bool Light::reaches(const Bounds& box) const {
  const Vec3 at = transform().position();
  const float r = std::max(range, 0.0f);
  const Vec3 to_box = glm::clamp(at, box.min, box.max) - at;
  if (glm::dot(to_box, to_box) > r * r) return false;
  if (light_kind() != LightKind::spot) return true;
  // The cone against the box's sphere: the sphere is out when it lies wholly
  // behind the light or its nearest point is outside the cone's edge.
  const Vec3 centre = box.center() - at;
  const float radius = glm::length(box.extents());
  const Vec3 axis = glm::normalize(direction());
  const float along = glm::dot(centre, axis);
  if (along < -radius) return false;
  const float half = glm::radians(std::clamp(spot_angle, 1.0f, 179.0f) * 0.5f);
  const float across = std::sqrt(std::max(glm::dot(centre, centre) - along * along, 0.0f));
  return std::cos(half) * across - along * std::sin(half) <= radius;
}

std::vector<Light*> Light::all(const Scene& scene) {
  std::vector<Light*> out;
  for (Light* l : scene.find_components<Light>())
    if (l->enabled()) out.push_back(l);
  return out;
}

std::vector<Light*> Light::nearest(const std::vector<Light*>& lights, const Vec3& eye, int count, float reach) {
  std::vector<std::pair<float, Light*>> near;
  for (Light* l : lights) {
    if (l->light_kind() == LightKind::directional) continue;
    // Negative when the eye is within range: a lamp 4 away with range 10 gives -6 and sorts before
    // one 12 away, which gives 2.
    const float gap = glm::distance(l->transform().position(), eye) - l->range;
    if (gap <= reach) near.emplace_back(gap, l);
  }
  // A negative count becomes 0 here rather than a huge unsigned size.
  const auto keep = static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(near.size())));
  // Ties keep hierarchy order, so the choice does not flicker between frames.
  std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Light*> out;
  for (std::size_t i = 0; i < keep; ++i) out.push_back(near[i].second);
  return out;
}

}  // namespace platform
