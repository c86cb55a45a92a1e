#include "platform/render/SurfaceVariant.h"

#include <algorithm>

namespace platform {

SurfaceVariant SurfaceVariant::of(const Material& material, bool textured, bool receive_shadows, const Pass& pass) {
  SurfaceVariant v;
  const ShaderKind kind = material.shader_kind();
  v.lit = kind != ShaderKind::unlit && kind != ShaderKind::skybox;
  v.textured = textured;
  v.fog_mode = pass.fog_mode >= 1 && pass.fog_mode <= 3 ? pass.fog_mode : 0;  // anything else draws without fog
  if (v.lit) {
    v.shadowed = pass.shadow_map && receive_shadows;
    v.point_lights = pass.point_lights > 0;
    v.specular = material.smoothness > 0.0f;
  }
  return v;
}

int SurfaceVariant::key() const {
  return (lit ? 1 : 0) | (textured ? 2 : 0) | (shadowed ? 4 : 0) | (point_lights ? 8 : 0) | (specular ? 16 : 0) |
         (std::clamp(fog_mode, 0, 3) << 5);
}

std::string SurfaceVariant::defines() const {
  std::string out;
  if (lit) out += "#define LIT\n";
  if (textured) out += "#define TEXTURED\n";
  if (shadowed) out += "#define SHADOWED\n";
  if (point_lights) out += "#define POINT_LIGHTS\n";
  if (specular) out += "#define SPECULAR\n";
  out += "#define FOG_MODE " + std::to_string(std::clamp(fog_mode, 0, 3)) + "\n";
  return out;
}

}  // namespace platform
