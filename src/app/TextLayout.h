#pragma once
// Lays styled runs of text into a box: words wrap at the box's width
// (a word longer than a line breaks where it must), '\n' breaks a line, and
// the lines are aligned in the box by one of the nine alignments. The
// result is glyph quads in pixels with the origin at the box's bottom-left,
// y up; the UI renderer and the 3D text map them onto their surfaces.
#include <vector>

#include <glm/glm.hpp>

#include "app/FontAtlas.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace curbside::app {

struct GlyphQuad {
  glm::vec2 min{0.0f}, max{0.0f};  // box pixels
  glm::vec2 uv_min{0.0f}, uv_max{0.0f};
  glm::vec4 color{1.0f};
  float shear = 0.0f;  // italic: x offset per pixel of height above the quad's bottom
  float px_range = 1.0f;  // distance-field spread in box pixels, for sharp edges
};

struct TextBox {
  glm::vec2 size{0.0f};  // pixels; a width of 0 never wraps
  platform::TextAlignment alignment = platform::TextAlignment::middle_center;
  bool wrap = true;
};

class TextLayout {
 public:
  // `scale` turns a run's size into pixels (the canvas scale factor).
  static std::vector<GlyphQuad> lay_out(FontAtlas& font, const std::vector<platform::TextRun>& runs,
                                        const TextBox& box, float scale);
};

}  // namespace curbside::app
