#include "platform/render/Light.h"

#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace platform {

CURBSIDE_COMPONENT(Light);

std::vector<Light*> Light::all(const Scene& scene) {
  std::vector<Light*> out;
  for (Light* l : scene.find_components<Light>())
    if (l->enabled()) out.push_back(l);
  return out;
}

}  // namespace platform
