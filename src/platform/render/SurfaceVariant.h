#pragma once
// Which parts of the surface shader one draw needs. A software GPU runs both
// sides of every branch on a uniform, so the renderer builds one program per
// combination it meets (lit or not, a picture or not, shadows, how many
// lamps, a highlight, the fog's formula) and each draw runs only its own
// code. A part left out would have added nothing to the pixel: no highlight
// for a matte surface, no shadow lookup where there is no shadow map, in a
// mirror or on a part that receives none, no lamps where none reaches.
// The lamps are a loop of fixed length (1, 2, 4 or 8; unused places are
// dark): a software GPU pays for a loop to a uniform count as for eight.
#include <string>

#include "platform/render/Material.h"

namespace platform {

struct SurfaceVariant {
  bool lit = true;
  bool textured = false;
  bool shadowed = false;
  int lamp_slots = 0;  // 0, 1, 2, 4 or 8
  bool specular = false;
  int fog_mode = 0;  // 0 none, 1 linear, 2 exponential, 3 exponential squared

  static constexpr int max_lamps = 8;

  // What a frame and camera offer every draw in them.
  struct Pass {
    bool shadow_map = false;  // a shadow map is ready (never in a mirror)
    int fog_mode = 0;
  };
  // `lamps`: how many of the view's lamps reach the draw.
  static SurfaceVariant of(const Material& material, bool textured, bool receive_shadows, int lamps, const Pass& pass);
  // The loop length that holds `lamps` lamps (0 for none, at most max_lamps).
  static int slots_for(int lamps);

  // Distinct for each variant that can be built, 0 .. count - 1.
  int key() const;
  static constexpr int count = 2 * 2 * 2 * 5 * 2 * 4;
  // The shader's #define lines for this variant.
  std::string defines() const;

  bool operator==(const SurfaceVariant&) const = default;
};

}  // namespace platform
