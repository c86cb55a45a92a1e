#pragma once
// One face of a font file, read with FreeType: a font engine that checks
// every table it reads, so a font cut short or damaged after the system
// listed it is refused when it is opened (or draws '?' for a glyph it cannot
// give) and never reads outside its file. Sizes follow the line: at scale
// 1 a line from the lowest descender to the highest ascender is `pixels`
// high, unhinted, as the distance-field atlas wants it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace curbside::app {

// A glyph's coverage, 0..255, rows from the top, with its box relative to
// the pen on the baseline (x right, y down, as a picture's rows run).
struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0, top = 0;  // the box's top-left corner
  std::vector<unsigned char> coverage;
};

class FontFace {
 public:
  // The face `index` of the file, ready to draw; nullptr with the reason in
  // `error` when the file cannot be read or is not a font that draws.
  static std::unique_ptr<FontFace> open(const std::string& file, int index, std::string& error);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // 0 when the face lacks the character.
  unsigned glyph_index(std::uint32_t codepoint) const;
  // In font units; nullopt when the glyph cannot be loaded.
  std::optional<int> advance(unsigned glyph) const;
  int kerning(unsigned left, unsigned right) const;
  // Font units above the baseline, below it (negative), and from line to line.
  int ascender() const { return face_->ascender; }
  int descender() const { return face_->descender; }
  int line_height() const { return face_->height; }
  // Pixels per font unit for a line of `pixels`.
  float scale_for_line(float pixels) const;

  // The glyph drawn with a line of `pixels`; nullopt when it cannot be
  // drawn (damaged, or far larger than a line).
  std::optional<GlyphBitmap> render(unsigned glyph, float pixels);

 private:
  FontFace() = default;

  std::vector<unsigned char> bytes_;  // FreeType reads the face from here
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  float pixels_ = 0.0f;  // the size set last
};

}  // namespace curbside::app
