#include "app/SurfacePrograms.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace curbside::app {

namespace {

const char* surface_vs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_proj;
uniform mat4 u_shadow_matrix;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_shadow;
invariant gl_Position;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = u_normal_matrix * a_normal;
  v_uv = a_uv;
  v_shadow = u_shadow_matrix * world;
  gl_Position = u_view_proj * world;
}
)";

// Fog as RenderSettings::fog_visibility computes it: 1 clear, 0 all fog.
const char* fog_source = R"(
#ifdef FOG_MODE
const int fog_mode = FOG_MODE;
#else
uniform int u_fog_mode;      // 0 none, 1 linear, 2 exponential, 3 exponential squared
#define fog_mode u_fog_mode
#endif
uniform vec3 u_fog_color;
uniform vec3 u_fog_params;   // density, start, end
float fog_visibility(float d) {
  if (fog_mode == 1) {
    float span = max(u_fog_params.z - u_fog_params.y, 1e-4);
    return clamp((u_fog_params.z - d) / span, 0.0, 1.0);
  }
  if (fog_mode == 2) return clamp(exp(-u_fog_params.x * d), 0.0, 1.0);
  if (fog_mode == 3) {
    float x = u_fog_params.x * d;
    return clamp(exp(-x * x), 0.0, 1.0);
  }
  return 1.0;
}
)";

const char* surface_fs_body = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_shadow;
out vec4 o_color;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform vec3 u_camera_pos;
#ifdef TEXTURED
uniform sampler2D u_texture;
uniform vec2 u_texture_scale;
#endif
#ifdef LIT
uniform vec3 u_ambient;
uniform vec3 u_sun_dir;     // the way the light travels
uniform vec3 u_sun_color;   // colour times intensity; black without a sun
#endif
#ifdef SPECULAR
uniform float u_smoothness;
#endif
#ifdef SHADOWED
uniform highp sampler2DShadow u_shadow_map;
uniform float u_shadow_texel;

float sun_visibility(float ndl) {
  vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
  // A slope-scaled bias keeps lit faces from shadowing themselves; the
  // comparison sampler's linear filter softens the edge over a texel.
  float bias = u_shadow_texel * (1.5 + 3.0 * sqrt(1.0 - ndl * ndl) / max(ndl, 0.2));
  return texture(u_shadow_map, vec3(p.xy, p.z - bias));
}
#endif
#ifdef LAMP_SLOTS
uniform vec4 u_point_pos[LAMP_SLOTS];    // xyz position, w 1 / range
uniform vec4 u_point_color[LAMP_SLOTS];  // rgb colour times intensity, w the cone's offset
uniform vec4 u_point_cone[LAMP_SLOTS];   // xyz the way the light travels, w the cone's scale
#endif

void main() {
  vec4 base = u_color;
#ifdef TEXTURED
  base *= texture(u_texture, v_uv * u_texture_scale);
#endif
  vec3 rgb = base.rgb;
#ifdef LIT
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 to_sun = -u_sun_dir;
  float ndl = max(dot(n, to_sun), 0.0);
#ifdef SHADOWED
  float visible = ndl > 0.0 ? sun_visibility(ndl) : 0.0;
#else
  float visible = ndl > 0.0 ? 1.0 : 0.0;
#endif
  vec3 light = u_ambient + u_sun_color * ndl * visible;
#ifdef SPECULAR
  vec3 to_eye = normalize(u_camera_pos - v_world);
  float shininess = mix(8.0, 256.0, u_smoothness);
  vec3 h = normalize(to_sun + to_eye);
  vec3 specular = u_sun_color * pow(max(dot(n, h), 0.0), shininess) * u_smoothness * 0.5 * visible;
#endif
#ifdef LAMP_SLOTS
  // A loop of fixed length, which the compiler unrolls: a software GPU
  // runs a loop to a uniform count as long as its longest.
  for (int i = 0; i < LAMP_SLOTS; ++i) {
    vec3 d = u_point_pos[i].xyz - v_world;
    float inv = inversesqrt(max(dot(d, d), 1e-8));
    vec3 l = d * inv;
    float f = clamp(1.0 - dot(d, d) * inv * u_point_pos[i].w, 0.0, 1.0);
    // A soft cone edge: full light only in the inner part of the cone.
    float t = clamp(dot(-l, u_point_cone[i].xyz) * u_point_cone[i].w + u_point_color[i].w, 0.0, 1.0);
    light += u_point_color[i].rgb * max(dot(n, l), 0.0) * f * f * (t * t * (3.0 - 2.0 * t));
  }
#endif
#ifdef SPECULAR
  rgb = base.rgb * light + specular;
#else
  rgb = base.rgb * light;
#endif
#endif
  rgb += u_emission;
#if FOG_MODE != 0
  float vis = fog_visibility(length(v_world - u_camera_pos));
  rgb = mix(u_fog_color, rgb, vis);
#endif
  o_color = vec4(rgb, base.a);
}
)";

}  // namespace

const char* SurfacePrograms::fog_glsl() { return fog_source; }

void SurfacePrograms::set_shared(const Shared& shared) {
  shared_ = shared;
  ++revision_;
}

void SurfacePrograms::Lamps::set(std::size_t i, const glm::vec3& position, float range, const glm::vec3& light,
                                 bool spot, const glm::vec3& direction, float spot_angle) {
  pos[i] = glm::vec4(position, 1.0f / std::max(range, 1e-3f));
  if (spot) {
    // Full light in the inner part of the cone, none outside it.
    const float edge = std::cos(glm::radians(std::clamp(spot_angle, 1.0f, 179.0f) * 0.5f));
    const float scale = 1.0f / ((1.0f - edge) * 0.4f + 1e-3f);
    color[i] = glm::vec4(light, -edge * scale);
    cone[i] = glm::vec4(glm::normalize(direction), scale);
  } else {
    color[i] = glm::vec4(light, 1.0f);
    cone[i] = glm::vec4(0.0f, 0.0f, 1.0f, 0.0f);
  }
}

void SurfacePrograms::set_lamps(const Lamps& lamps) {
  lamps_ = lamps;
  ++lamps_revision_;
}

SurfacePrograms::Program* SurfacePrograms::use(const platform::SurfaceVariant& variant, const Program* in_use) {
  const int k = variant.key();
  if (k < 0 || k >= platform::SurfaceVariant::count || failed_[static_cast<std::size_t>(k)]) return nullptr;
  auto& slot = programs_[static_cast<std::size_t>(k)];
  if (!slot) {
    auto p = std::make_unique<Program>();
    const std::string fragment = variant.defines() + fog_source + surface_fs_body;
    if (!p->gl.build("surface " + std::to_string(k), surface_vs, fragment.c_str())) {
      failed_[static_cast<std::size_t>(k)] = true;
      return nullptr;
    }
    p->model = p->gl.location("u_model");
    p->normal = p->gl.location("u_normal_matrix");
    p->color = p->gl.location("u_color");
    p->emission = p->gl.location("u_emission");
    p->texture_scale = p->gl.location("u_texture_scale");
    p->smoothness = p->gl.location("u_smoothness");
    p->lamp_pos = p->gl.location("u_point_pos");
    p->lamp_color = p->gl.location("u_point_color");
    p->lamp_cone = p->gl.location("u_point_cone");
    p->lamp_slots = variant.lamp_slots;
    p->gl.use();
    p->gl.set("u_texture", texture_unit);
    p->gl.set("u_shadow_map", shadow_unit);
    slot = std::move(p);
  }
  Program& p = *slot;
  const bool lamps_current = p.lamp_slots == 0 || p.lamps_revision == lamps_revision_;
  if (&p == in_use && p.shared_revision == revision_ && lamps_current) return &p;
  if (&p != in_use) p.gl.use();
  if (p.shared_revision != revision_) {
    const Shared& s = shared_;
    p.gl.set("u_view_proj", s.view_proj);
    p.gl.set("u_camera_pos", s.camera_pos);
    p.gl.set("u_ambient", s.ambient);
    p.gl.set("u_sun_dir", s.sun_dir);
    p.gl.set("u_sun_color", s.sun_color);
    p.gl.set("u_shadow_matrix", s.shadow_matrix);
    p.gl.set("u_shadow_texel", s.shadow_texel);
    p.gl.set("u_fog_color", s.fog_color);
    p.gl.set("u_fog_params", s.fog_params);
    p.shared_revision = revision_;
  }
  if (!lamps_current) {
    glUniform4fv(p.lamp_pos, p.lamp_slots, &lamps_.pos[0][0]);
    glUniform4fv(p.lamp_color, p.lamp_slots, &lamps_.color[0][0]);
    glUniform4fv(p.lamp_cone, p.lamp_slots, &lamps_.cone[0][0]);
    p.lamps_revision = lamps_revision_;
  }
  return &p;
}

}  // namespace curbside::app
