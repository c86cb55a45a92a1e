/*
 * Gathers a scene's enabled lights and picks the few that matter to one viewpoint. The list from
 * all() can be passed to nearest() again and again, since nearest() sorts a list of its own.
 */
#include "platform/render/Light.h"

#include <algorithm>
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
