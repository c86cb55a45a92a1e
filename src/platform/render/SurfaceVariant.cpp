#include "platform/render/SurfaceVariant.h"

#include <algorithm>
#include <bit>

namespace platform {

SurfaceVariant SurfaceVariant::of(const Material& material, bool textured, bool receive_shadows, int lamps,
                                  const Pass& pass) {
  SurfaceVariant v;
  const ShaderKind kind = material.shader_kind();
  v.lit = kind != ShaderKind::unlit && kind != ShaderKind::skybox;
  v.textured = textured;
  v.fog_mode = pass.fog_mode >= 1 && pass.fog_mode <= 3 ? pass.fog_mode : 0;  // anything else draws without fog
  if (v.lit) {
    v.shadowed = pass.shadow_map && receive_shadows;
    v.lamp_slots = slots_for(lamps);
    v.specular = material.smoothness > 0.0f;
  }
  return v;
}

int SurfaceVariant::slots_for(int lamps) {
  if (lamps <= 0) return 0;
  return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::min(lamps, max_lamps))));
}

int SurfaceVariant::key() const {
  // 0, 1, 2, 4, 8 -> 0 .. 4
  const int lamp_index = lamp_slots <= 0 ? 0 : std::bit_width(static_cast<unsigned>(slots_for(lamp_slots)));
  return (lit ? 1 : 0) | (textured ? 2 : 0) | (shadowed ? 4 : 0) | (specular ? 8 : 0) | (std::clamp(fog_mode, 0, 3) << 4) |
         (lamp_index << 6);
}

std::string SurfaceVariant::defines() const {
  std::string out;
  if (lit) out += "#define LIT\n";
  if (textured) out += "#define TEXTURED\n";
  if (shadowed) out += "#define SHADOWED\n";
  if (lamp_slots > 0) out += "#define LAMP_SLOTS " + std::to_string(slots_for(lamp_slots)) + "\n";
  if (specular) out += "#define SPECULAR\n";
  out += "#define FOG_MODE " + std::to_string(std::clamp(fog_mode, 0, 3)) + "\n";
  return out;
}

}  // namespace platform
