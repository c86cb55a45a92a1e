#pragma once
// Which parts of the surface shader one draw needs. A software GPU runs both
// sides of every branch on a uniform, so the renderer builds one program per
// combination it meets (lit or not, a picture or not, shadows, point lights,
// a highlight, the fog's formula) and each draw runs only its own code.
// A part left out would have added nothing to the pixel: no highlight for a
// matte surface, no shadow lookup where there is no shadow map, in a mirror
// or on a part that receives none, no lamps when none shines nearby.
#include <string>

#include "platform/render/Material.h"

namespace platform {

struct SurfaceVariant {
  bool lit = true;
  bool textured = false;
  bool shadowed = false;
  bool point_lights = false;
  bool specular = false;
  int fog_mode = 0;  // 0 none, 1 linear, 2 exponential, 3 exponential squared

  // What a frame and camera offer every draw in them.
  struct Pass {
    bool shadow_map = false;  // a shadow map is ready (never in a mirror)
    int point_lights = 0;     // lamps that shine near the camera
    int fog_mode = 0;
  };
  static SurfaceVariant of(const Material& material, bool textured, bool receive_shadows, const Pass& pass);

  // Distinct for each variant that can be built, 0 .. count - 1.
  int key() const;
  static constexpr int count = 2 * 2 * 2 * 2 * 2 * 4;
  // The shader's #define lines for this variant.
  std::string defines() const;

  bool operator==(const SurfaceVariant&) const = default;
};

}  // namespace platform
