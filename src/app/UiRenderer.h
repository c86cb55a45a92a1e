#pragma once
// Draws the scene's canvases over the 3D view, exactly the platform's UI
// draw list (root canvases by sort order, siblings in order, later on top):
// images with their sprite (a picture by resource path, or a camera target
// by its name, which is how mirrors show), colour and fill level; text
// labels with DejaVu Sans; controls' state tints are in the list's colours.
// Positions are the list's pixel corners, so rotated and scaled rectangles
// draw as they are laid out. Quads in a row with the same picture and
// program are one draw; an opaque picture at full alpha draws without
// blending, and each picture is read from the one mip level its size on
// screen needs (a software GPU's blend and per-pixel level choice cost
// about half of a menu's frame).
#include <array>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "app/GlProgram.h"

namespace platform {
class Resources;
class Scene;
class Image;
class Text;
struct UiDrawItem;
}  // namespace platform

namespace curbside::app {

class GlRenderer;

class UiRenderer {
 public:
  UiRenderer(platform::Resources& resources, GlRenderer& renderer);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  void draw(platform::Scene& scene, glm::ivec2 screen);
  void scene_changed() {}
  // The benchmark's floor: every quad (pictures, fills, glyphs) in one flat
  // colour, with one trivial shader.
  void set_bare(bool bare);

 private:
  struct Vertex {
    glm::vec2 position;  // pixels
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec2 local;     // 0..1 across the rectangle, for the fill
    glm::vec4 fill;      // method, amount, origin, clockwise
    float text;          // 1 for distance-field glyphs
    float lod;           // the picture's mip level
  };
  void add_image(const platform::UiDrawItem& item, const platform::Image& image);
  void add_text(const platform::UiDrawItem& item, const platform::Text& text);
  void add_quad(const glm::vec2 corners[4], const glm::vec2 uv[4], const glm::vec4& color, const glm::vec4& fill,
                float text, GLuint texture, float lod = 0.0f, bool opaque = false);
  void flush();

  // The quads' kinds, each drawn by its own program (flat only when bare).
  enum Kind { plain, filled, glyphs, flat, kind_count };

  GlRenderer* renderer_;
  std::array<GlProgram, kind_count> programs_;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;
  GLuint batch_texture_ = 0;
  int batch_kind_ = -1;
  bool batch_blends_ = true;
  bool bare_ = false;
};

}  // namespace curbside::app
