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
#include "platform/ui/UiDrawList.h"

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

// A canvas label as drawn: its box on the screen (origin at the box's
// bottom-left corner, unit axes along its edges) and its glyphs in it.
struct FittedText {
  glm::vec2 origin{0.0f}, x_axis{1.0f, 0.0f}, y_axis{0.0f, 1.0f};
  TextBox box;
  float shown = 1.0f;  // the text scale drawn, 1 to the player's
  std::vector<GlyphQuad> quads;
};

class TextLayout {
 public:
  // `scale` turns a run's size into pixels (the canvas scale factor).
  static std::vector<GlyphQuad> lay_out(FontAtlas& font, const std::vector<platform::TextRun>& runs,
                                        const TextBox& box, float scale);

  // A label at the player's text size: its box grows with the text about
  // the point its alignment holds (a centred label about its centre, a
  // left-aligned one from its left edge), so text that fits its box fits
  // the grown box the same way. Where the grown text would leave its room
  // (room()), its words wrap onto more lines in a box grown only upwards
  // and downwards; where that does not fit either, it is drawn a step
  // smaller, down to the size the label was made with. No box: nothing to
  // draw.
  static FittedText fit(FontAtlas& font, const platform::UiDrawItem& item, const platform::Text& text,
                        glm::vec2 screen);

  // Where a label's text may grow: the picture it sits on (its nearest
  // ancestor with a visible image: a button, a pill, a panel), clear of its
  // rounded ends, within the screen (`screen` pixels); else the screen.
  static platform::Rect room(const platform::Text& text, glm::vec2 screen);

  // A glyph's ink on the screen: its quad without the distance field's
  // margin.
  static platform::Rect ink_on_screen(const FittedText& text, const GlyphQuad& quad);
};

}  // namespace curbside::app
