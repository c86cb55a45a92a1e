#pragma once
// The surface shader (standard, unlit and transparent materials), built once
// for each SurfaceVariant the scene's draws need, on first use. The uniforms
// every draw of a camera's pass shares are set once per pass and handed to
// each program when a draw first uses it in that pass; the lamps are set
// whenever the draws' lamps change and handed on the same way.
#include <array>
#include <cstdint>
#include <memory>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "app/GlProgram.h"
#include "platform/render/SurfaceVariant.h"

namespace curbside::app {

class SurfacePrograms {
 public:
  static constexpr int max_point_lights = platform::SurfaceVariant::max_lamps;
  // Texture units: the material's picture and the shadow map.
  static constexpr int texture_unit = 0;
  static constexpr int shadow_unit = 1;

  struct Shared {
    glm::mat4 view_proj{1.0f};
    glm::vec3 camera_pos{0.0f};
    glm::vec3 ambient{0.4f};
    glm::vec3 sun_dir{0.0f, -1.0f, 0.0f};  // the way the light travels
    glm::vec3 sun_color{0.0f};             // colour times intensity
    glm::mat4 shadow_matrix{1.0f};
    float shadow_texel = 0.0f;
    glm::vec3 fog_color{0.5f};
    glm::vec3 fog_params{0.0f};  // density, start, end
  };

  // Point and spot lights for the draws that follow; places past the
  // lamps' count stay dark. A lamp's light fades to nothing at its range
  // and, for a spot, across the cone's edge: smoothstep of
  // dot(-to_light, direction) * scale + offset (a point: scale 0, offset 1).
  struct Lamps {
    std::array<glm::vec4, max_point_lights> pos{};    // xyz position, w 1 / range
    std::array<glm::vec4, max_point_lights> color{};  // rgb colour times intensity, w the cone's offset
    std::array<glm::vec4, max_point_lights> cone{};   // xyz the way the light travels, w the cone's scale
    // Sets place i to a light.
    void set(std::size_t i, const glm::vec3& position, float range, const glm::vec3& color, bool spot,
             const glm::vec3& direction, float spot_angle);
  };

  struct Program {
    GlProgram gl;
    GLint model = -1, normal = -1, color = -1, emission = -1, texture_scale = -1, smoothness = -1;
    GLint lamp_pos = -1, lamp_color = -1, lamp_cone = -1;
    int lamp_slots = 0;
    std::uint64_t shared_revision = 0;  // of the shared uniforms it holds
    std::uint64_t lamps_revision = 0;   // of the lamps it holds
  };

  // The fog function, also used by the 3D text shader (which takes the mode
  // as the uniform u_fog_mode; a surface variant has it built in).
  static const char* fog_glsl();

  // The uniforms for the draws that follow.
  void set_shared(const Shared& shared);
  void set_lamps(const Lamps& lamps);
  // The variant's program, made current (unless it is `in_use`, the one
  // current already) and holding the shared uniforms; null when it does not
  // build (the compiler's message is logged once).
  Program* use(const platform::SurfaceVariant& variant, const Program* in_use = nullptr);

 private:
  std::array<std::unique_ptr<Program>, platform::SurfaceVariant::count> programs_;
  std::array<bool, platform::SurfaceVariant::count> failed_{};
  Shared shared_;
  Lamps lamps_;
  std::uint64_t revision_ = 1, lamps_revision_ = 1;
};

}  // namespace curbside::app
