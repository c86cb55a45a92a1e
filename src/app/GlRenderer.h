#pragma once
// Draws a scene's 3D view with OpenGL 3.3 core: every active, enabled camera
// in draw order (cameras with a target texture first, so mirrors are ready
// when the screen and the UI show them), each clearing to the sky, a colour,
// depth only or nothing; the mesh drawers' parts with their materials'
// colours and pictures, lit by the sun (with a shadow map when the sun casts
// shadows), the ambient light and, of the eight point and spot lights
// nearest the camera, those that reach the part (lamps only while the
// scene's lamps are lit); transparent materials blended back to front; fog
// by the scene's render settings; 3D text labels; everything beyond a
// camera's far clip left out.
// The still town is merged per cell and material (StaticBatch, BatchBuffer)
// and drawn, after a depth-only pre-pass, with one multi-draw per material
// and set of lamps over the visible tiles; the sky goes after the opaque
// parts, on the far plane. The scene's graphics quality (GraphicsQuality; at
// automatic, what AutoQuality measured) sets the 3D view's render scale, the
// shadows and how many mirrors are refreshed a frame; mirror views leave out
// shadows and what is far or tiny there. Each draw runs the surface shader's
// variant for its material, lamps and pass (SurfacePrograms), so no pixel
// pays for a light, a shadow or a picture it does not have.
// The frame loop calls draw() after every frame; the UI renderer draws on top.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "app/BatchBuffer.h"
#include "app/FontAtlas.h"
#include "app/GlProgram.h"
#include "app/PassCounters.h"
#include "app/ScaledView.h"
#include "app/SurfacePrograms.h"
#include "app/TextureCache.h"
#include "platform/core/Ref.h"
#include "platform/render/AutoQuality.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/MirrorSchedule.h"
#include "platform/render/StaticBatch.h"

namespace platform {
class Camera;
class MeshDrawer;
class RenderSettings;
class RenderTexture;
class Resources;
class Scene;
class Material;
}  // namespace platform

namespace curbside::app {

class GlRenderer {
 public:
  static constexpr int max_point_lights = SurfacePrograms::max_point_lights;
  static constexpr int shadow_map_size = 1024;
  // Mirror views leave out what is farther than this or smaller than
  // mirror_min_pixels on the target.
  static constexpr float mirror_reach = 50.0f;
  static constexpr float mirror_min_pixels = 2.0f;

  // `paced`: the window waits for the display's refresh (vsync).
  explicit GlRenderer(platform::Resources& resources, bool paced = false);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Draws every camera of the scene; `screen` is the window's size in pixels.
  void draw(platform::Scene& scene, glm::ivec2 screen);
  // The first scene's still town merged into cells (no GL: the loading
  // thread does it while the window opens), and the renderer starting
  // from it, so its first frame only uploads it.
  static platform::StaticBatch merge_still(platform::Scene& scene);
  void start_from(platform::StaticBatch batch);

  // Frees what the old scene's objects held on the GPU; `scene` is the new one's name.
  void scene_changed(const std::string& scene);

  // The colour texture of a camera target by the target's name (0 when no
  // camera has drawn into it yet): the UI shows mirrors with it.
  GLuint target_texture(const std::string& name) const;
  glm::ivec2 target_size(const std::string& name) const;

  TextureCache& textures() { return textures_; }
  FontAtlas& font() { return font_; }
  // Automatic graphics quality, which the frame loop hands every frame's time.
  platform::AutoQuality& auto_quality() { return auto_; }
  // The last frame's time, from its start to the next's, in ms; true when
  // automatic quality changed with it (only frames drawn at automatic count).
  bool frame_took(double ms);
  // The benchmark's floor (--bench-bare): the same cameras, objects, render
  // scale and mirror schedule, every part drawn with one trivial shader; no
  // shadow map, depth pre-pass, sky or 3D text.
  void set_bare(bool bare);
  bool bare() const { return bare_; }
  bool shadows_enabled() const { return shadows_enabled_; }
  void set_shadows_enabled(bool on) { shadows_enabled_ = on; }

  // Draw calls of the last frame (the benchmark prints them).
  int draw_calls() const { return draw_calls_; }
  // Draw calls and fragment runs by pass, for the benchmark (off by default).
  PassCounters& counters() { return counters_; }

 private:
  struct MeshEntry {
    platform::Ref<platform::MeshDrawer> drawer;
    std::uint64_t revision = 0;
    GLuint vao = 0, vbo = 0, ebo = 0;
    struct Range {
      int material;
      GLsizei first;
      GLsizei count;
    };
    std::vector<Range> ranges;
    std::uint64_t used = 0;  // frame number of the last draw
  };
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    glm::ivec2 size{0};
  };
  using LampMask = std::uint8_t;  // bit i: the view's lamp i reaches it
  static_assert(max_point_lights <= 8);
  struct Item {
    const MeshEntry* mesh;
    const MeshEntry::Range* range;
    const platform::Material* material;
    glm::mat4 model;
    bool receive_shadows;
    float distance;  // transparent ones sort by it
    const BatchBuffer::Draw* batch;  // set: a multi-draw of the static batch (mesh and range unused)
    LampMask lamps;
  };
  struct Frame;  // what every camera of a frame shares (lights, fog, shadow)
  // One camera's view: where it draws and from where it looks.
  struct CameraView {
    const platform::Camera* camera = nullptr;
    bool mirror = false;  // draws into a target texture
    glm::ivec2 size{1};   // of its viewport, in pixels
    glm::mat4 view_proj{1.0f};
    glm::vec3 eye{0.0f};
  };

  static std::vector<std::pair<platform::MeshDrawer*, glm::mat4>> drawers_of(platform::Scene& scene);
  void free_scene();
  MeshEntry& mesh_for(platform::MeshDrawer& drawer);
  static void upload_mesh(MeshEntry& e, const std::vector<platform::MeshVertex>& vertices,
                          const std::vector<std::uint32_t>& indices);
  void free_mesh(MeshEntry& e);
  Target& target_for(const platform::RenderTexture& texture);
  void draw_camera(platform::Camera& camera, Frame& frame, glm::ivec2 screen, GLuint screen_fbo);
  // The passes of draw_camera, in order.
  CameraView bind_camera(const platform::Camera& camera, glm::ivec2 screen, GLuint screen_fbo);
  static void clear_camera(const platform::Camera& camera);
  void gather_visible(const CameraView& v, Frame& frame);
  void draw_depth_prepass(const CameraView& v, Frame& frame);
  void draw_opaque(const CameraView& v, Frame& frame);
  void draw_transparent(const CameraView& v, Frame& frame);
  // The sky's program for what the sky shows; null when it does not build.
  GlProgram* sky_program(bool panorama, bool stars, bool disc);
  void draw_sky(const platform::Material& sky, const Frame& frame, const glm::mat4& view_proj, const glm::vec3& eye);
  void draw_shadow_map(Frame& frame, const platform::Camera& camera);
  void draw_items(std::vector<Item>& items, Frame& frame, bool transparent);
  void draw_items_bare(const std::vector<Item>& items);
  // The view's lamps in `mask`, for the surface programs.
  void set_lamps(const Frame& frame, LampMask mask);
  // One item's triangles with the program in use (binds its vertex array
  // unless it is `bound_vao`, and sets the winding).
  void draw_geometry(const Item& item, GLuint& bound_vao);
  void draw_texts(platform::Scene& scene, Frame& frame, const glm::mat4& view_proj, const glm::vec3& eye);
  void set_surface_uniforms(Frame& frame, const glm::mat4& view_proj, const glm::vec3& eye, bool mirror);

  void count_draw() {
    ++draw_calls_;
    counters_.add_draw();
  }

  platform::Resources* resources_;
  PassCounters counters_;
  TextureCache textures_;
  FontAtlas font_;
  SurfacePrograms surfaces_;
  GlProgram depth_, text_, bare_program_;
  bool text_failed_ = false;  // the 3D text program did not build: no 3D text
  std::array<std::unique_ptr<GlProgram>, 8> skies_;
  std::array<bool, 8> sky_failed_{};
  GLuint sky_vao_ = 0;
  GLuint text_vao_ = 0, text_vbo_ = 0;
  GLuint shadow_fbo_ = 0, shadow_texture_ = 0;
  bool shadows_enabled_ = true;
  static platform::AutoQuality::Machine machine(bool paced);
  bool bare_ = false;
  platform::AutoQuality auto_;
  bool drawn_automatic_ = false;  // the last frame was drawn at automatic quality
  ScaledView scaled_;
  platform::MirrorSchedule mirrors_;
  glm::mat4 shadow_matrix_{1.0f};  // of the last shadow map drawn
  std::uint64_t shadow_frame_ = 0;  // frame it was drawn in
  std::unordered_map<const platform::MeshDrawer*, MeshEntry> meshes_;
  std::unordered_map<std::string, Target> targets_;
  platform::StaticBatch batch_;
  BatchBuffer batch_buffer_;
  std::uint64_t frame_ = 0;
  int draw_calls_ = 0;
};

}  // namespace curbside::app
