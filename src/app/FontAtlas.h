#pragma once
// The game's font, DejaVu Sans from the system (regular and bold, found
// through fontconfig), as signed distance fields in one GL texture, so one
// atlas draws crisp text at any size on the canvas and in the world. Glyphs
// are made the first time a text needs them.
//
// Each face is the first of the system's candidates (best match first) that
// FreeType opens and can draw with; a broken file is skipped with one line.
// With no usable regular face the game runs without text and says so once;
// with no bold one, bold texts are drawn regular.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "app/FontFace.h"

namespace curbside::app {

struct Glyph {
  glm::vec2 uv_min{0.0f}, uv_max{0.0f};
  // The quad relative to the pen on the baseline, in pixels of a line of
  // base_size, y up.
  glm::vec2 offset{0.0f}, size{0.0f};
  float advance = 0.0f;
};

class FontAtlas {
 public:
  static constexpr float base_size = 48.0f;  // pixel height the fields are made at
  static constexpr int padding = 6;          // distance-field spread in pixels

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  bool ready() const { return !faces_.empty() && texture_ != 0; }
  GLuint texture() const { return texture_; }

  // A glyph of the regular (bold = false) or bold face; a character the font
  // lacks draws as '?'.
  const Glyph& glyph(std::uint32_t codepoint, bool bold);
  float kerning(std::uint32_t a, std::uint32_t b, bool bold) const;
  // Above and below the baseline, and the distance between lines, at base_size.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float line_height() const { return line_height_; }

 private:
  struct Face {
    std::unique_ptr<FontFace> font;
    float scale = 1.0f;  // pixels per font unit at base_size
  };
  Face& face(bool bold) { return faces_.size() > 1 && bold ? faces_[1] : faces_[0]; }
  const Face& face(bool bold) const { return faces_.size() > 1 && bold ? faces_[1] : faces_[0]; }
  bool make(std::uint32_t codepoint, bool bold, Glyph& out);

  std::vector<Face> faces_;
  GLuint texture_ = 0;
  int width_ = 1024, height_ = 1024;
  int shelf_x_ = 0, shelf_y_ = 0, shelf_h_ = 0;
  bool full_ = false;
  float ascent_ = 0.0f, descent_ = 0.0f, line_height_ = base_size;
  std::map<std::pair<std::uint32_t, bool>, Glyph> glyphs_;
};

// Signed distance in pixels to the edge of a coverage picture (w x h, 0..255,
// inside from 128): positive inside, negative outside.
std::vector<float> signed_distance(const std::vector<unsigned char>& coverage, int w, int h);

// The characters of a UTF-8 string (invalid bytes read as U+FFFD).
std::vector<std::uint32_t> decode_utf8(const std::string& text);

}  // namespace curbside::app
