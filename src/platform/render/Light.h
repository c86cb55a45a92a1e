#pragma once
// A light. The sun is a directional light shining along its object's
// forward (+z); point lights (street lamps, headlights) shine from their
// object's position out to `range`.
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace platform {

class Scene;

enum class LightKind { directional, point };

class Light : public Component {
 public:
  std::string kind = "directional";  // "directional" or "point"
  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
  float range = 10.0f;  // point lights
  bool shadows = false;

  static void fields(FieldList<Light>& f) {
    f.add("kind", &Light::kind);
    f.add("color", &Light::color);
    f.add("intensity", &Light::intensity);
    f.add("range", &Light::range);
    f.add("shadows", &Light::shadows);
  }

  LightKind light_kind() const { return kind == "point" ? LightKind::point : LightKind::directional; }
  // The direction the light travels (directional lights).
  Vec3 direction() const { return transform().forward(); }

  // Every active, enabled light of the scene, in hierarchy order.
  static std::vector<Light*> all(const Scene& scene);
};

}  // namespace platform
