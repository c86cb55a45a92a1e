#pragma once
// A light. The sun is a directional light shining along its object's
// forward (+z); point lights (street lamps, a car's tail lights) shine from
// their object's position out to `range`; spot lights (headlights) do the
// same inside a cone around the object's forward. A lamp shines only while
// its scene's lamps are lit (RenderSettings::lamps_lit), so street lights
// and car lights come on at night without switching each one.
#include <string>

#include "platform/core/Bounds.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace platform {

class Scene;

enum class LightKind { directional, point, spot };

class Light : public Component {
 public:
  std::string kind = "directional";  // "directional", "point" or "spot"
  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
  float range = 10.0f;       // point and spot lights
  float spot_angle = 60.0f;  // spot lights: the cone's full width, degrees
  bool shadows = false;
  bool lamp = false;         // shines only while the scene's lamps are lit

  static void fields(FieldList<Light>& f) {
    f.add("kind", &Light::kind);
    f.add("color", &Light::color);
    f.add("intensity", &Light::intensity);
    f.add("range", &Light::range);
    f.add("spot_angle", &Light::spot_angle);
    f.add("shadows", &Light::shadows);
    f.add("lamp", &Light::lamp);
  }

  // An unknown kind shines as a directional light.
  LightKind light_kind() const;
  // The direction the light travels (directional and spot lights).
  Vec3 direction() const { return transform().forward(); }

  // Whether a point or spot light can add any light to something inside the
  // box: the box comes within `range` of it and, for a spot, into its cone
  // (tested with the box's enclosing sphere, so it may say yes for a box
  // just outside). The renderer gives a part only the lamps that reach it.
  bool reaches(const Bounds& box) const;

  // Every active, enabled light of the scene, in hierarchy order.
  static std::vector<Light*> all(const Scene& scene);

  // The point and spot lights among `lights` that matter most to a view
  // from `eye`: those whose light comes nearest to it (distance less
  // range), nearest first, at most `count` of them; a light that ends
  // farther than `reach` from the eye is left out. The renderer shades each
  // pixel with a fixed few lights and picks them with this every frame.
  static std::vector<Light*> nearest(const std::vector<Light*>& lights, const Vec3& eye, int count, float reach);
};

}  // namespace platform
