#include "app/GlRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/threading.h>
#else
#include <sched.h>
#endif

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "app/MeshBuffers.h"
#include "app/TextLayout.h"
#include "platform/core/Fault.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SurfaceVariant.h"
#include "platform/ui/Text3D.h"

namespace curbside::app {

namespace {

// The sky: a triangle over the whole view; each pixel's direction picks the
// gradient (bottom, horizon, top) or a panorama picture (PANORAMA), with stars
// (STARS) and a sun or moon disc (DISC) where the sky has them: one program
// for each combination, so no pixel runs what its sky does not show.
// The far point behind each pixel is a linear function of the screen (the
// triangle's w is 1 everywhere), so the vertices give it and the pixels
// only divide and normalise.
const char* sky_vs = R"(
uniform mat4 u_inv_view_proj;
out vec4 v_far;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_far = u_inv_view_proj * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn last, only where nothing else is
}
)";

const char* sky_fs = R"(
in vec4 v_far;
out vec4 o_color;
uniform vec3 u_camera_pos;
uniform vec4 u_top;
uniform vec4 u_horizon;
uniform vec4 u_bottom;
uniform sampler2D u_texture;
uniform vec3 u_to_sun;     // unit vector toward the sun (or moon)
uniform vec4 u_sun_disc;   // rgb colour, w cos(half the disc's width); 2 for no disc
uniform float u_sun_halo;
uniform float u_stars;

float hash(vec3 p) {
  p = fract(p * vec3(0.1031, 0.1030, 0.0973));
  p += dot(p, p.yxz + 33.33);
  return fract((p.x + p.y) * p.z);
}

// Stars: one chance per cell of a fine grid over the view directions, each
// a small round point, fainter toward the horizon where the air is thick.
float star_light(vec3 dir) {
  vec3 p = dir * 220.0;
  vec3 cell = floor(p);
  float h = hash(cell);
  if (h > u_stars * 0.09) return 0.0;
  vec3 centre = cell + 0.5 + (vec3(hash(cell + 1.7), hash(cell + 3.1), hash(cell + 5.3)) - 0.5) * 0.5;
  float d = length(p - centre);
  return (1.0 - smoothstep(0.08, 0.32, d)) * (0.35 + 0.65 * hash(cell + 9.0)) * smoothstep(0.0, 0.25, dir.y);
}

void main() {
  vec3 dir = normalize(v_far.xyz / v_far.w - u_camera_pos);
  vec3 c;
#ifdef PANORAMA
  float u = atan(dir.x, dir.z) / 6.2831853 + 0.5;
  float v = asin(clamp(dir.y, -1.0, 1.0)) / 3.1415927 + 0.5;
  c = texture(u_texture, vec2(u, v)).rgb * u_horizon.rgb;
#else
  float t = dir.y;
  c = t >= 0.0 ? mix(u_horizon.rgb, u_top.rgb, pow(t, 0.6)) : mix(u_horizon.rgb, u_bottom.rgb, pow(-t, 0.4));
#endif
#ifdef STARS
  if (dir.y > 0.0) c += vec3(0.9, 0.93, 1.0) * star_light(dir);
#endif
#ifdef DISC
  float toward = dot(dir, u_to_sun);
  float glow = u_sun_halo * (pow(max(toward, 0.0), 12.0) * 0.35 + pow(max(toward, 0.0), 200.0) * 0.5);
  float aa = max(fwidth(toward), 1e-6);
  float disc = smoothstep(u_sun_disc.w - aa, u_sun_disc.w + aa, toward);
  c = mix(c + u_sun_disc.rgb * glow, u_sun_disc.rgb, disc);
#endif
  o_color = vec4(c, 1.0);
}
)";

const char* depth_vs = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_view_proj;
invariant gl_Position;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  gl_Position = u_view_proj * world;  // as the surface shader computes it, for the town's depth pre-pass
}
)";

const char* depth_fs = R"(
void main() {}
)";

// The benchmark's floor: one trivial shader for every part, lit by a fixed
// light so the picture still shows its shapes.
const char* bare_vs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_model;
uniform mat4 u_view_proj;
out vec3 v_normal;
void main() {
  v_normal = mat3(u_model) * a_normal;
  gl_Position = u_view_proj * (u_model * vec4(a_position, 1.0));
}
)";

const char* bare_fs = R"(
in vec3 v_normal;
out vec4 o_color;
void main() { o_color = vec4(vec3(0.35 + 0.65 * max(dot(normalize(v_normal), vec3(0.3, 0.8, -0.5)), 0.0)), 1.0); }
)";

// Text in the world and on the canvas: glyphs as signed distance fields.
const char* text_vs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_proj;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_world;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_world = a_position;
  gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

// A distance of 0.5 is the glyph's outline. The edge is blended over a width taken from how fast
// the distance changes per pixel, so it stays about as sharp near as far. Almost clear pixels are
// discarded before the fog is worked out. Like surface_fs_body, it needs fog_glsl in front.
const char* text_fs_body = R"(
in vec2 v_uv;
in vec4 v_color;
in vec3 v_world;
out vec4 o_color;
uniform sampler2D u_atlas;
uniform vec3 u_camera_pos;
void main() {
  float d = texture(u_atlas, v_uv).r;
  float w = max(fwidth(d) * 0.75, 1e-3);
  float a = smoothstep(0.5 - w, 0.5 + w, d) * v_color.a;
  if (a <= 0.003) discard;
  float vis = fog_visibility(length(v_world - u_camera_pos));
  o_color = vec4(mix(u_fog_color, v_color.rgb, vis), a);
}
)";

// Positions are already in world space, as text_vs has no model matrix; that lets texts with
// different transforms share one draw call. The attribute pointers set in the constructor follow
// this layout.
struct TextVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;
};

glm::vec3 rgb(const glm::vec4& c) { return glm::vec3(c); }

constexpr float point_light_reach = 40.0f;  // metres from the camera

const glm::mat4 identity_matrix(1.0f);

// The six planes of a view-projection matrix, for culling boxes.
std::array<glm::vec4, 6> frustum_planes(const glm::mat4& m) {
  // GLM stores columns, so the transpose makes the rows of m available as t[0] to t[3]. A point is
  // inside when -w <= x, y, z <= w; the left side, for one, is w + x >= 0, which is row 3 plus row
  // 0. The normals therefore point inward, and the near plane relies on a clip depth from -w to w.
  const glm::mat4 t = glm::transpose(m);
  std::array<glm::vec4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  // With normals of unit length, a dot product with a plane is a distance in world units, as
  // box_visible needs.
  for (auto& plane : p) plane /= glm::length(glm::vec3(plane));
  return p;
}

bool box_visible(const std::array<glm::vec4, 6>& planes, const platform::Bounds& b) {
  const glm::vec3 c = b.center();
  const glm::vec3 e = b.size() * 0.5f;
  for (const auto& p : planes) {
    const float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
    if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
  }
  return true;
}

#ifdef __EMSCRIPTEN__
// The unmasked renderer's name where the browser tells it (WEBGL_debug_renderer_info).
EM_JS(int, unmasked_renderer, (char* out, int size), {
  var gl = typeof GLctx !== 'undefined' ? GLctx : null;
  var info = gl && gl.getExtension('WEBGL_debug_renderer_info');
  var name = info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : null;
  if (!name) return 0;
  stringToUTF8(String(name), out, size);
  return 1;
});
#endif

// The processor cores this process may run on (a browser: the page's).
int usable_cores() {
#ifdef __EMSCRIPTEN__
  return std::max(1, emscripten_num_logical_cores());
#else
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
#endif
}

// The GPU's name. A browser hides it behind "WebKit WebGL" unless the page
// may ask for the real one; AUTO then does without it.
std::string renderer_name() {
#ifdef __EMSCRIPTEN__
  char unmasked[256] = {};
  if (unmasked_renderer(unmasked, sizeof unmasked)) return unmasked;
#endif
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}

}  // namespace

platform::AutoQuality::Machine GlRenderer::machine(bool paced) {
  const std::string renderer = renderer_name();
  platform::AutoQuality::Machine m;
  for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
    if (renderer.find(soft) != std::string::npos) m.software = true;
#ifdef __EMSCRIPTEN__
  (void)paced;
  m.browser = true;
  m.paced = true;  // requestAnimationFrame
#else
  m.paced = paced && !m.software;  // a software renderer draws into X without waiting for the screen
#endif
  m.cores = usable_cores();
  platform::log_info("renderer " + renderer + ", " + std::to_string(m.cores) + " cores");
  return m;
}

struct GlRenderer::Frame {
  platform::Scene* scene = nullptr;
  platform::RenderSettings* settings = nullptr;
  std::vector<Item> opaque, transparent;  // of the current camera
  std::vector<std::pair<platform::MeshDrawer*, glm::mat4>> drawers;
  glm::vec3 sun_dir{0.0f, -1.0f, 0.0f};
  glm::vec3 sun_color{0.0f};
  bool sun_shadows = false;
  bool shadow_ready = false;
  glm::mat4 shadow_matrix{1.0f};
  std::vector<platform::Light*> points;  // point and spot lights that shine
  std::vector<platform::Light*> lamps;   // those the current camera's draws may use: bit i of an Item's mask
  bool lamps_lit = false;
  platform::GraphicsQuality quality;
  platform::SurfaceVariant::Pass pass;  // what the current camera offers its draws
  std::vector<BatchBuffer::Draw> batch_draws;  // of the current camera or shadow pass
};

GlRenderer::GlRenderer(platform::Resources& resources, bool paced)
    : resources_(&resources), textures_(resources), auto_(machine(paced)) {
  depth_.build("shadow depth", depth_vs, depth_fs);
  glGenVertexArrays(1, &sky_vao_);

  glGenVertexArrays(1, &text_vao_);
  glGenBuffers(1, &text_vbo_);
  glBindVertexArray(text_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, text_vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TextVertex), reinterpret_cast<void*>(offsetof(TextVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(TextVertex), reinterpret_cast<void*>(offsetof(TextVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(TextVertex), reinterpret_cast<void*>(offsetof(TextVertex, color)));
  glBindVertexArray(0);

  glGenTextures(1, &shadow_texture_);
  glBindTexture(GL_TEXTURE_2D, shadow_texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadow_map_size, shadow_map_size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadow_fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    platform::log_warn("shadow map framebuffer is incomplete; drawing without shadows");
    shadows_enabled_ = false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GlRenderer::~GlRenderer() {
  free_scene();
  for (auto& [name, t] : targets_) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  }
  glDeleteFramebuffers(1, &shadow_fbo_);
  glDeleteTextures(1, &shadow_texture_);
  glDeleteBuffers(1, &text_vbo_);
  glDeleteVertexArrays(1, &text_vao_);
  glDeleteVertexArrays(1, &sky_vao_);
}

// Zeroing the names marks the entry as not built, which is what mesh_for looks at. The ranges and
// the revision stay stale until it rebuilds them.
void GlRenderer::free_mesh(MeshEntry& e) {
  glDeleteBuffers(1, &e.vbo);
  glDeleteBuffers(1, &e.ebo);
  glDeleteVertexArrays(1, &e.vao);
  e.vao = e.vbo = e.ebo = 0;
}

std::vector<std::pair<platform::MeshDrawer*, glm::mat4>> GlRenderer::drawers_of(platform::Scene& scene) {
  std::vector<std::pair<platform::MeshDrawer*, glm::mat4>> out;
  for (platform::MeshDrawer* d : scene.find_components<platform::MeshDrawer>())
    if (d->enabled()) out.emplace_back(d, d->transform().world_matrix());
  return out;
}

platform::StaticBatch GlRenderer::merge_still(platform::Scene& scene) {
  platform::StaticBatch batch;
  platform::guarded("static batch", [&] { batch.observe(drawers_of(scene)); });
  return batch;
}

void GlRenderer::start_from(platform::StaticBatch batch) { batch_ = std::move(batch); }

void GlRenderer::set_bare(bool bare) {
  bare_ = bare && (bare_program_.ready() || bare_program_.build("bare", bare_vs, bare_fs));
}

bool GlRenderer::frame_took(double ms) { return drawn_automatic_ && auto_.add_frame(ms); }

void GlRenderer::scene_changed(const std::string& scene) {
  auto_.restart(scene);
  free_scene();
}

void GlRenderer::free_scene() {
  for (auto& [drawer, e] : meshes_) free_mesh(e);
  meshes_.clear();
  batch_buffer_.clear();
  batch_.clear();
  mirrors_.reset();
  shadow_frame_ = 0;
}

// Gives 0 until a camera has drawn into a target of that name. A change of size makes a new
// texture, so the id should be asked for again and not kept.
GLuint GlRenderer::target_texture(const std::string& name) const {
  auto it = targets_.find(name);
  return it == targets_.end() ? 0 : it->second.color;
}

// The size after target_for has clamped it, which can differ from what the render texture asks
// for; zero for an unknown name.
glm::ivec2 GlRenderer::target_size(const std::string& name) const {
  auto it = targets_.find(name);
  return it == targets_.end() ? glm::ivec2(0) : it->second.size;
}

GlRenderer::MeshEntry& GlRenderer::mesh_for(platform::MeshDrawer& drawer) {
  MeshEntry& e = meshes_[&drawer];
  // A new drawer may sit where a destroyed one was: the handle tells them apart.
  if (e.vao && (e.drawer.get() != &drawer || e.revision != drawer.mesh_revision())) free_mesh(e);
  e.used = frame_;
  if (e.vao) return e;
  e.drawer.reset(&drawer);
  e.revision = drawer.mesh_revision();
  e.ranges.clear();
  const platform::MeshData& mesh = drawer.mesh();
  std::vector<platform::MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  for (const auto& sub : mesh.submeshes) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    e.ranges.push_back({sub.material, static_cast<GLsizei>(indices.size()), static_cast<GLsizei>(sub.indices.size())});
    vertices.insert(vertices.end(), sub.vertices.begin(), sub.vertices.end());
    for (std::uint32_t i : sub.indices) indices.push_back(base + i);
  }
  upload_mesh(e, vertices, indices);
  return e;
}

void GlRenderer::upload_mesh(MeshEntry& e, const std::vector<platform::MeshVertex>& vertices,
                             const std::vector<std::uint32_t>& indices) {
  const MeshBuffers b = upload_mesh_buffers(vertices, indices);
  e.vao = b.vao;
  e.vbo = b.vbo;
  e.ebo = b.ebo;
}

// Finds or makes the framebuffer for a render texture. Targets are keyed by name, so textures of
// the same name share one. It may leave another framebuffer bound, so the caller binds the one it
// wants afterwards.
GlRenderer::Target& GlRenderer::target_for(const platform::RenderTexture& texture) {
  Target& t = targets_[texture.name()];
  // A width of 0 becomes 1 and one of 5000 becomes 4096, so that storage is never asked for with
  // an empty or huge size.
  const glm::ivec2 size(std::clamp(texture.width, 1, 4096), std::clamp(texture.height, 1, 4096));
  if (t.fbo && t.size == size) return t;
  if (t.fbo) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    // Clears the old depth name too; without this, a rebuilt target with no depth buffer would
    // still carry a deleted one.
    t = {};
  }
  t.size = size;
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  if (texture.depth_buffer) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    platform::log_warn("camera target " + texture.name() + " cannot be drawn into");
  return t;
}

void GlRenderer::draw(platform::Scene& scene, glm::ivec2 screen) {
  ++frame_;
  draw_calls_ = 0;
  Frame frame;
  frame.scene = &scene;
  platform::guarded("render settings", [&] { frame.settings = &platform::RenderSettings::of(scene); });

  frame.drawers = drawers_of(scene);
  platform::guarded("static batch", [&] {
    batch_.observe(frame.drawers);
    if (!batch_buffer_.sync(batch_)) return;
    // The town's own buffers are not drawn again once it is in the batch.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
      if (batch_.batched(it->first) && it->second.drawer.get() == it->first) {
        free_mesh(it->second);
        it = meshes_.erase(it);
      } else {
        ++it;
      }
    }
  });
  std::erase_if(frame.drawers, [&](const auto& p) { return batch_.batched(p.first); });
  const bool automatic = frame.settings && frame.settings->quality == platform::QualityChoice::automatic;
  if (automatic) frame.quality = auto_.quality();
  else if (frame.settings && frame.settings->quality) frame.quality = platform::GraphicsQuality::of(*frame.settings->quality);
  drawn_automatic_ = automatic;
  if (frame.settings) {
    if (platform::Light* sun = frame.settings->sun_light()) {
      frame.sun_dir = glm::normalize(sun->direction());
      frame.sun_color = rgb(sun->color) * sun->intensity;
      frame.sun_shadows = sun->shadows && shadows_enabled_ && frame.quality.shadows && !bare_;
    }
  }
  for (platform::Light* l : platform::Light::all(scene))
    if (l->light_kind() != platform::LightKind::directional && frame.settings && frame.settings->shines(*l))
      frame.points.push_back(l);
  frame.lamps_lit = frame.settings && frame.settings->lamps_lit;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);

  // The screen cameras draw at the render scale into the scaled view.
  GLuint screen_fbo = 0;
  glm::ivec2 view = screen;
  if (frame.quality.render_scale < 0.999f) {
    view = ScaledView::scaled(screen, frame.quality.render_scale);
    if (scaled_.prepare(view)) screen_fbo = scaled_.framebuffer();
    else view = screen;
  }

  const std::vector<platform::Camera*> cameras = platform::Camera::draw_order(scene);
  int target_count = 0;
  for (const platform::Camera* camera : cameras) target_count += camera->target_texture ? 1 : 0;
  const std::vector<bool> refresh = mirrors_.pick(target_count, frame.quality.mirrors_per_frame);
  // The shadow map covers what the first screen camera sees near it, drawn
  // every shadow_interval frames (in between the last one serves). It goes
  // first: a software GPU rasterises it while the mirrors, which do not
  // use it, are prepared.
  const auto first_screen = std::find_if(cameras.begin(), cameras.end(), [](const platform::Camera* c) { return !c->target_texture; });
  if (frame.sun_shadows && first_screen != cameras.end()) {
    if (shadow_frame_ && frame_ - shadow_frame_ < static_cast<std::uint64_t>(frame.quality.shadow_interval)) {
      frame.shadow_matrix = shadow_matrix_;
      frame.shadow_ready = true;
    } else {
      draw_shadow_map(frame, **first_screen);
    }
  }
  std::size_t target_index = 0;
  bool screen_drawn = false;
  for (platform::Camera* camera : cameras) {
    // A mirror not refreshed this frame keeps its last picture.
    if (camera->target_texture && !refresh[target_index++]) continue;
    if (!camera->target_texture) screen_drawn = true;
    counters_.switch_to(camera->target_texture ? Pass::mirrors : Pass::main);
    platform::guarded("camera", [&] { draw_camera(*camera, frame, view, screen_fbo); });
  }
  if (!screen_drawn) {
    glBindFramebuffer(GL_FRAMEBUFFER, screen_fbo);
    glViewport(0, 0, view.x, view.y);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (screen_fbo) {
    // The stretch onto the window is counted with the UI drawn over it.
    counters_.switch_to(Pass::hud);
    scaled_.present(screen);
    count_draw();
  }

  // Drawers gone from the scene leave their buffers behind only briefly.
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.used + 2 < frame_) {
      free_mesh(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::draw_shadow_map(Frame& frame, const platform::Camera& camera) {
  if (!depth_.ready()) return;
  // A box around the ground the camera looks at, sized for parking: what
  // is farther away is too small on screen for its shadow to matter.
  const float radius = std::min(45.0f, camera.far_clip * 0.5f);
  const glm::vec3 eye = camera.transform().position();
  glm::vec3 ahead = camera.transform().forward();
  ahead.y = 0.0f;
  if (glm::length(ahead) > 1e-3f) ahead = glm::normalize(ahead);
  glm::vec3 centre = eye + ahead * (radius * 0.6f);
  const glm::vec3 dir = frame.sun_dir;
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 view = glm::lookAtLH(centre - dir * 150.0f, centre, up);
  // Whole texels only, so the shadows' edges stay still while the camera moves.
  const float texel = 2.0f * radius / static_cast<float>(shadow_map_size);
  glm::vec4 origin = view * glm::vec4(0, 0, 0, 1);
  const glm::vec2 snapped = glm::floor(glm::vec2(origin) / texel) * texel;
  view = glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(origin), 0.0f)) * view;
  const glm::mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 1.0f, 300.0f);
  const glm::mat4 view_proj = proj * view;
  const auto planes = frustum_planes(view_proj);

  counters_.switch_to(Pass::shadow);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glViewport(0, 0, shadow_map_size, shadow_map_size);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Depth only, faces toward the sun only (the slope-scaled bias keeps lit
  // faces from shadowing themselves).
  glEnable(GL_CULL_FACE);
  depth_.use();
  depth_.set("u_view_proj", view_proj);
  const GLint u_model = depth_.location("u_model");
  for (auto& [drawer, model] : frame.drawers) {
    if (!drawer->cast_shadows) continue;
    platform::guarded("shadow", [&, d = drawer, m = model] {
      if (!box_visible(planes, d->world_bounds())) return;
      MeshEntry& mesh = mesh_for(*d);
      glBindVertexArray(mesh.vao);
      glUniformMatrix4fv(u_model, 1, GL_FALSE, &m[0][0]);
      glFrontFace(glm::determinant(glm::mat3(m)) < 0.0f ? GL_CW : GL_CCW);
      for (const auto& r : mesh.ranges) {
        const platform::Material* mat = d->drawn_material(r.material);
        if (mat && mat->shader_kind() == platform::ShaderKind::transparent) continue;
        glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<std::size_t>(r.first) * 4));
        count_draw();
      }
    });
  }
  glFrontFace(GL_CCW);
  if (!batch_buffer_.empty()) {
    frame.batch_draws.clear();
    const auto in_map = [&](const platform::Bounds& b) { return box_visible(planes, b); };
    batch_buffer_.gather(eye, in_map, in_map, [](const platform::Bounds&) { return LampMask{0}; },
                         BatchBuffer::Split::shadow_casters, frame.batch_draws);
    glUniformMatrix4fv(u_model, 1, GL_FALSE, &identity_matrix[0][0]);
    glBindVertexArray(batch_buffer_.vao());
    for (const auto& d : frame.batch_draws) {
      glMultiDrawElements(GL_TRIANGLES, d.counts.data(), GL_UNSIGNED_INT, d.offsets.data(),
                          static_cast<GLsizei>(d.counts.size()));
      count_draw();
    }
  }
  // Clip space to texture space happens in the shader (* 0.5 + 0.5).
  frame.shadow_matrix = view_proj;
  frame.shadow_ready = true;
  shadow_matrix_ = view_proj;
  shadow_frame_ = frame_;
}

void GlRenderer::set_surface_uniforms(Frame& frame, const glm::mat4& view_proj, const glm::vec3& eye, bool mirror) {
  SurfacePrograms::Shared shared;
  shared.view_proj = view_proj;
  shared.camera_pos = eye;
  const auto* s = frame.settings;
  if (s) shared.ambient = rgb(s->ambient_color) * s->ambient_intensity;
  shared.sun_dir = frame.sun_dir;
  shared.sun_color = frame.sun_color;
  shared.shadow_matrix = frame.shadow_matrix;
  shared.shadow_texel = 1.0f / static_cast<float>(shadow_map_size);
  glActiveTexture(GL_TEXTURE0 + SurfacePrograms::shadow_unit);
  glBindTexture(GL_TEXTURE_2D, shadow_texture_);
  glActiveTexture(GL_TEXTURE0 + SurfacePrograms::texture_unit);

  const bool fog = s && s->fog;
  if (s) shared.fog_color = rgb(s->fog_color);
  if (s) shared.fog_params = glm::vec3(s->fog_density, s->fog_start, s->fog_end);
  surfaces_.set_shared(shared);

  // Shadows are too small in a mirror to be worth their lookup.
  frame.pass.shadow_map = frame.shadow_ready && !mirror;
  frame.pass.fog_mode = fog ? static_cast<int>(s->fog_mode) : 0;
}

// One camera's picture, pass by pass: its target and viewport, the clear,
// what it sees, the town's depth, the opaque parts, the sky, then what is
// see-through and the 3D text.
void GlRenderer::draw_camera(platform::Camera& camera, Frame& frame, glm::ivec2 screen, GLuint screen_fbo) {
  const CameraView v = bind_camera(camera, screen, screen_fbo);
  clear_camera(camera);
  gather_visible(v, frame);
  if (!v.mirror && !bare_ && frame.settings && frame.settings->depth_prepass) draw_depth_prepass(v, frame);
  draw_opaque(v, frame);
  // The sky after the opaque parts: only the pixels they left empty run it.
  const platform::Material* sky = frame.settings && frame.settings->skybox ? frame.settings->skybox.get() : nullptr;
  if (sky && camera.clear_mode() == platform::ClearMode::skybox && !bare_) draw_sky(*sky, frame, v.view_proj, v.eye);
  draw_transparent(v, frame);
  glDisable(GL_SCISSOR_TEST);
}

GlRenderer::CameraView GlRenderer::bind_camera(const platform::Camera& camera, glm::ivec2 screen, GLuint screen_fbo) {
  CameraView v;
  v.camera = &camera;
  v.mirror = camera.target_texture != nullptr;
  glm::ivec2 full = screen;
  if (v.mirror) {
    Target& t = target_for(*camera.target_texture);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    full = t.size;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, screen_fbo);
  }
  const glm::vec4 vp = camera.viewport;
  const glm::ivec2 origin(glm::round(glm::vec2(full) * glm::vec2(vp.x, vp.y)));
  v.size = glm::max(glm::ivec2(glm::round(glm::vec2(full) * glm::vec2(vp.z, vp.w))), glm::ivec2(1));
  glViewport(origin.x, origin.y, v.size.x, v.size.y);
  glScissor(origin.x, origin.y, v.size.x, v.size.y);
  glEnable(GL_SCISSOR_TEST);

  const float aspect = static_cast<float>(v.size.x) / static_cast<float>(v.size.y);
  v.view_proj = camera.projection_matrix(aspect) * camera.view_matrix();
  v.eye = camera.transform().position();
  return v;
}

void GlRenderer::clear_camera(const platform::Camera& camera) {
  switch (camera.clear_mode()) {
    case platform::ClearMode::skybox:
      glClearColor(camera.background.r, camera.background.g, camera.background.b, 1.0f);
      glDepthMask(GL_TRUE);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case platform::ClearMode::color:
      glClearColor(camera.background.r, camera.background.g, camera.background.b, camera.background.a);
      glDepthMask(GL_TRUE);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case platform::ClearMode::depth:
      glDepthMask(GL_TRUE);
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case platform::ClearMode::nothing:
      break;
  }
}

// What this camera sees, culled by its frustum (which ends at the far clip);
// a mirror leaves out what is far or would cover only a pixel or two.
void GlRenderer::gather_visible(const CameraView& v, Frame& frame) {
  const platform::Camera& camera = *v.camera;
  // The few point and spot lights whose light comes nearest the camera (a
  // lamp farther away is too small on screen to be worth its cost per
  // pixel); each part then gets those of them that reach it.
  frame.lamps = platform::Light::nearest(frame.points, v.eye, max_point_lights, point_light_reach);
  auto lamps_reaching = [&](const platform::Bounds& b) {
    LampMask mask = 0;
    for (std::size_t i = 0; i < frame.lamps.size(); ++i)
      if (frame.lamps[i]->reaches(b)) mask |= static_cast<LampMask>(1u << i);
    return mask;
  };
  const auto planes = frustum_planes(v.view_proj);
  const float pixels_per_unit =
      static_cast<float>(v.size.y) / (2.0f * std::tan(glm::radians(std::clamp(camera.field_of_view, 1.0f, 179.0f)) * 0.5f));
  const glm::vec3 eye = v.eye;
  auto seen = [&](const platform::Bounds& b) {
    if (!box_visible(planes, b)) return false;
    if (!v.mirror || camera.orthographic) return true;
    if (glm::distance(glm::clamp(eye, b.min, b.max), eye) > mirror_reach) return false;
    const float to_centre = std::max(glm::distance(b.center(), eye), 1e-3f);
    return glm::length(b.size()) * 0.5f / to_centre * pixels_per_unit >= mirror_min_pixels;
  };
  frame.opaque.clear();
  frame.transparent.clear();
  for (auto& [drawer, model] : frame.drawers) {
    platform::guarded("mesh", [&, d = drawer, m = model] {
      if (d->parts.empty()) return;
      const platform::Bounds bounds = d->world_bounds();
      if (!seen(bounds)) return;
      MeshEntry& mesh = mesh_for(*d);
      const float distance = glm::distance(glm::vec3(m[3]), eye);
      const LampMask lamps = lamps_reaching(bounds);
      for (const auto& r : mesh.ranges) {
        const platform::Material* mat = d->drawn_material(r.material);
        if (!mat) continue;
        Item item{&mesh, &r, mat, m, d->receive_shadows, distance, nullptr, lamps};
        if (mat->shader_kind() == platform::ShaderKind::transparent || mat->color.a < 0.999f) frame.transparent.push_back(item);
        else frame.opaque.push_back(item);
      }
    });
  }
  frame.batch_draws.clear();
  // A mirror's picture is small: fewer draws are worth more than fewer lamps
  // there. Its reach and least size go by cell, as for a drawer of its own
  // (a tile of trees on the horizon is small but the row of them is not).
  batch_buffer_.gather(eye, seen, [&](const platform::Bounds& b) { return box_visible(planes, b); }, lamps_reaching,
                       v.mirror ? BatchBuffer::Split::groups : BatchBuffer::Split::groups_and_lamps, frame.batch_draws);
  for (const auto& d : frame.batch_draws)
    frame.opaque.push_back({nullptr, nullptr, d.material, identity_matrix, d.receive_shadows, d.distance, &d, d.lamps});
}

// The town's depth first, with no colour, where the scene asks for it
// (RenderSettings::depth_prepass): what hides behind something is then
// shaded once, where it shows, instead of once per layer. Not in a mirror:
// on its small picture a second pass over the town's triangles costs more
// than the shading it saves.
void GlRenderer::draw_depth_prepass(const CameraView& v, Frame& frame) {
  if (!depth_.ready() || frame.batch_draws.empty()) return;
  const Pass view_pass = counters_.current();
  counters_.switch_to(Pass::depth);
  depth_.use();
  depth_.set("u_view_proj", v.view_proj);
  glUniformMatrix4fv(depth_.location("u_model"), 1, GL_FALSE, &identity_matrix[0][0]);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CCW);
  glBindVertexArray(batch_buffer_.vao());
  // One draw: the depth does not depend on the material.
  BatchBuffer::Draw all;
  batch_buffer_.last_as_one(all);
  glMultiDrawElements(GL_TRIANGLES, all.counts.data(), GL_UNSIGNED_INT, all.offsets.data(),
                      static_cast<GLsizei>(all.counts.size()));
  count_draw();
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  counters_.switch_to(view_pass);
}

// Opaque items near to far, so hidden pixels fail the depth test before
// they are shaded (shading is most of a frame's cost on a software GPU).
void GlRenderer::draw_opaque(const CameraView& v, Frame& frame) {
  if (bare_) {
    bare_program_.use();
    bare_program_.set("u_view_proj", v.view_proj);
  } else {
    set_surface_uniforms(frame, v.view_proj, v.eye, v.mirror);
  }
  std::sort(frame.opaque.begin(), frame.opaque.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  draw_items(frame.opaque, frame, false);
}

// See-through parts far to near, blended over what is drawn, then the 3D text.
void GlRenderer::draw_transparent(const CameraView& v, Frame& frame) {
  std::sort(frame.transparent.begin(), frame.transparent.end(),
            [](const Item& a, const Item& b) { return a.distance > b.distance; });
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  draw_items(frame.transparent, frame, true);
  if (!bare_) draw_texts(*frame.scene, frame, v.view_proj, v.eye);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::draw_items(std::vector<Item>& items, Frame& frame, bool transparent) {
  if (bare_) {
    draw_items_bare(items);
    return;
  }
  SurfacePrograms::Program* program = nullptr;
  const platform::Material* current = nullptr;  // whose uniforms the program holds
  GLuint bound = 0;
  LampMask lamps = 0;  // those set in the programs
  for (const Item& item : items) {
    const platform::Material& m = *item.material;
    const bool textured = !m.texture.empty() && textures_.has(m.texture);
    const platform::SurfaceVariant variant =
        platform::SurfaceVariant::of(m, textured, item.receive_shadows, std::popcount(item.lamps), frame.pass);
    if (variant.lamp_slots > 0 && item.lamps != lamps) {
      lamps = item.lamps;
      set_lamps(frame, lamps);
    }
    SurfacePrograms::Program* p = surfaces_.use(variant, program);
    if (!p) continue;
    if (p != program) {
      program = p;
      current = nullptr;
    }
    if (&m != current) {
      current = &m;
      glBindTexture(GL_TEXTURE_2D, textured ? textures_.get(m.texture).id : textures_.white().id);
      glUniform2fv(p->texture_scale, 1, &m.texture_scale[0]);
      glm::vec4 color = m.color;
      if (!transparent) color.a = 1.0f;
      glUniform4fv(p->color, 1, &color[0]);
      const glm::vec3 emission = rgb(m.emission) + (frame.lamps_lit ? rgb(m.lamp_emission) : glm::vec3(0.0f));
      glUniform3fv(p->emission, 1, &emission[0]);
      glUniform1f(p->smoothness, std::clamp(m.smoothness, 0.0f, 1.0f));
    }
    glUniformMatrix4fv(p->model, 1, GL_FALSE, &item.model[0][0]);
    const glm::mat3 normal = glm::inverseTranspose(glm::mat3(item.model));
    glUniformMatrix3fv(p->normal, 1, GL_FALSE, &normal[0][0]);
    draw_geometry(item, bound);
  }
  glFrontFace(GL_CCW);
}

void GlRenderer::set_lamps(const Frame& frame, LampMask mask) {
  SurfacePrograms::Lamps out;
  int n = 0;
  for (std::size_t i = 0; i < frame.lamps.size(); ++i) {
    if (!(mask & (1u << i))) continue;
    const platform::Light& l = *frame.lamps[i];
    out.set(static_cast<std::size_t>(n++), l.transform().position(), l.range, rgb(l.color) * l.intensity,
            l.light_kind() == platform::LightKind::spot, l.direction(), l.spot_angle);
  }
  surfaces_.set_lamps(out);
}

void GlRenderer::draw_items_bare(const std::vector<Item>& items) {
  const GLint model = bare_program_.location("u_model");
  GLuint bound = 0;
  for (const Item& item : items) {
    glUniformMatrix4fv(model, 1, GL_FALSE, &item.model[0][0]);
    draw_geometry(item, bound);
  }
  glFrontFace(GL_CCW);
}

void GlRenderer::draw_geometry(const Item& item, GLuint& bound_vao) {
  const GLuint vao = item.batch ? batch_buffer_.vao() : item.mesh->vao;
  if (vao != bound_vao) {
    bound_vao = vao;
    glBindVertexArray(vao);
  }
  // A mirrored scale turns the winding round.
  glFrontFace(glm::determinant(glm::mat3(item.model)) < 0.0f ? GL_CW : GL_CCW);
  if (item.batch) {
    const BatchBuffer::Draw& d = *item.batch;
    glMultiDrawElements(GL_TRIANGLES, d.counts.data(), GL_UNSIGNED_INT, d.offsets.data(),
                        static_cast<GLsizei>(d.counts.size()));
  } else {
    glDrawElements(GL_TRIANGLES, item.range->count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(item.range->first) * sizeof(std::uint32_t)));
  }
  count_draw();
}

GlProgram* GlRenderer::sky_program(bool panorama, bool stars, bool disc) {
  const std::size_t key = (panorama ? 1u : 0u) | (stars ? 2u : 0u) | (disc ? 4u : 0u);
  if (sky_failed_[key]) return nullptr;
  if (!skies_[key]) {
    auto p = std::make_unique<GlProgram>();
    const std::string fragment = std::string(panorama ? "#define PANORAMA\n" : "") + (stars ? "#define STARS\n" : "") +
                                 (disc ? "#define DISC\n" : "") + sky_fs;
    if (!p->build("sky " + std::to_string(key), sky_vs, fragment.c_str())) {
      sky_failed_[key] = true;
      return nullptr;
    }
    skies_[key] = std::move(p);
  }
  return skies_[key].get();
}

void GlRenderer::draw_sky(const platform::Material& sky, const Frame& frame, const glm::mat4& view_proj,
                          const glm::vec3& eye) {
  const bool textured = !sky.texture.empty() && textures_.has(sky.texture);
  const float stars = std::clamp(sky.stars, 0.0f, 1.0f);
  const float disc = sky.sun_size > 0.0f ? std::cos(glm::radians(std::min(sky.sun_size, 90.0f) * 0.5f)) : 2.0f;
  GlProgram* program = sky_program(textured, stars > 0.0f, disc <= 1.0f);
  if (!program) return;
  GlProgram& p = *program;
  p.use();
  p.set("u_inv_view_proj", glm::inverse(view_proj));
  p.set("u_camera_pos", eye);
  p.set("u_top", sky.top_color);
  p.set("u_horizon", sky.color);
  p.set("u_bottom", sky.bottom_color);
  p.set("u_to_sun", -frame.sun_dir);
  p.set("u_sun_disc", glm::vec4(rgb(sky.sun_color), disc));
  p.set("u_sun_halo", std::clamp(sky.sun_halo, 0.0f, 4.0f));
  p.set("u_stars", stars);
  p.set("u_texture", 0);
  glBindTexture(GL_TEXTURE_2D, textured ? textures_.get(sky.texture).id : textures_.white().id);
  glDepthMask(GL_FALSE);
  glBindVertexArray(sky_vao_);
  const Pass view_pass = counters_.current();
  counters_.switch_to(Pass::sky);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  count_draw();
  counters_.switch_to(view_pass);
  glDepthMask(GL_TRUE);
}

void GlRenderer::draw_texts(platform::Scene& scene, Frame& frame, const glm::mat4& view_proj, const glm::vec3& eye) {
  if (text_failed_ || !font_.ready()) return;
  std::vector<TextVertex> vertices;
  for (platform::Text3D* t : scene.find_components<platform::Text3D>()) {
    if (!t->enabled() || t->text.empty()) continue;
    platform::guarded("3D text", [&] {
      // Laid out at base size; `size` world units per line scale it down.
      const auto runs = t->runs();
      TextBox box;
      box.wrap = false;
      box.alignment = t->alignment;
      auto quads = TextLayout::lay_out(font_, runs, box, FontAtlas::base_size / std::max(t->size, 1e-4f));
      const float unit = t->size / font_.line_height();  // world units per laid-out pixel
      const glm::mat4 m = t->transform().world_matrix() * glm::scale(glm::mat4(1.0f), glm::vec3(unit, unit, 1.0f));
      for (const auto& q : quads) {
        const glm::vec2 c[4] = {{q.min.x, q.min.y}, {q.max.x, q.min.y}, {q.max.x, q.max.y}, {q.min.x, q.max.y}};
        const glm::vec2 uv[4] = {{q.uv_min.x, q.uv_min.y}, {q.uv_max.x, q.uv_min.y}, {q.uv_max.x, q.uv_max.y},
                                 {q.uv_min.x, q.uv_max.y}};
        TextVertex v[4];
        for (int k = 0; k < 4; ++k) {
          const float shear = q.shear * (c[k].y - q.min.y);
          v[k] = {glm::vec3(m * glm::vec4(c[k].x + shear, c[k].y, 0.0f, 1.0f)), uv[k], q.color};
        }
        for (int k : {0, 1, 2, 0, 2, 3}) vertices.push_back(v[k]);
      }
    });
  }
  if (vertices.empty()) return;
  // Built for the first scene that shows 3D text: most never do.
  if (!text_.ready()) {
    const std::string text_fs = std::string(SurfacePrograms::fog_glsl()) + text_fs_body;
    text_failed_ = !text_.build("text 3D", text_vs, text_fs.c_str());
    if (text_failed_) return;
  }
  text_.use();
  text_.set("u_view_proj", view_proj);
  text_.set("u_atlas", 0);
  const auto* s = frame.settings;
  text_.set("u_camera_pos", eye);
  text_.set("u_fog_mode", s && s->fog ? static_cast<int>(s->fog_mode) : 0);
  text_.set("u_fog_color", s ? rgb(s->fog_color) : glm::vec3(0.5f));
  text_.set("u_fog_params", s ? glm::vec3(s->fog_density, s->fog_start, s->fog_end) : glm::vec3(0.0f));
  glBindTexture(GL_TEXTURE_2D, font_.texture());
  glBindVertexArray(text_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, text_vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(TextVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glDisable(GL_CULL_FACE);  // readable from the front, mirrored from behind
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  count_draw();
  glEnable(GL_CULL_FACE);
}

}  // namespace curbside::app
