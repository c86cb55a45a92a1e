#include "app/FontFace.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FileRead.h"

namespace curbside::app {

namespace {

// FreeType's own table of its error texts (its documented way to get them:
// the library keeps them only when built to).
struct ErrorText {
  int code;
  const char* text;
};
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}};
constexpr ErrorText error_texts[] =
#include FT_ERRORS_H

std::string error_text(FT_Error code) {
  for (const ErrorText& e : error_texts)
    if (e.text && e.code == code) return std::string("FreeType: ") + e.text;
  return "FreeType error " + std::to_string(code);
}

// A glyph much larger than its line is no glyph of a font the game draws
// with, and its bitmap could be huge.
constexpr float max_glyph_lines = 4.0f;

}  // namespace

std::unique_ptr<FontFace> FontFace::open(const std::string& file, int index, std::string& error) {
  platform::FileReadError read_error;
  const std::optional<std::string> bytes = platform::read_file(file, platform::FileKind::font, read_error);
  if (!bytes) {
    error = read_error.message;
    return nullptr;
  }
  std::unique_ptr<FontFace> face(new FontFace());
  face->bytes_.assign(bytes->begin(), bytes->end());
  if (const FT_Error e = FT_Init_FreeType(&face->library_)) {
    face->library_ = nullptr;
    error = "FreeType cannot start: " + error_text(e);
    return nullptr;
  }
  if (const FT_Error e = FT_New_Memory_Face(face->library_, face->bytes_.data(),
                                            static_cast<FT_Long>(face->bytes_.size()), index, &face->face_)) {
    face->face_ = nullptr;
    error = error_text(e);
    return nullptr;
  }
  const FT_Face f = face->face_;
  if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0 || f->ascender <= f->descender) {
    error = "it is not a scalable font with line metrics";
    return nullptr;
  }
  // A face whose glyphs cannot be drawn is as good as none: the question
  // mark, which stands in for every missing character, must draw.
  const unsigned question = face->glyph_index('?');
  if (question == 0 || !face->render(question, 48.0f)) {
    error = "its glyphs cannot be drawn";
    return nullptr;
  }
  return face;
}

FontFace::~FontFace() {
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_FreeType(library_);
}

unsigned FontFace::glyph_index(std::uint32_t codepoint) const {
  return static_cast<unsigned>(FT_Get_Char_Index(face_, static_cast<FT_ULong>(codepoint)));
}

std::optional<int> FontFace::advance(unsigned glyph) const {
  if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return std::nullopt;
  return static_cast<int>(face_->glyph->metrics.horiAdvance);
}

int FontFace::kerning(unsigned left, unsigned right) const {
  if (!FT_HAS_KERNING(face_)) return 0;
  FT_Vector delta{};
  if (FT_Get_Kerning(face_, left, right, FT_KERNING_UNSCALED, &delta) != 0) return 0;
  return static_cast<int>(delta.x);
}

float FontFace::scale_for_line(float pixels) const {
  return pixels / static_cast<float>(face_->ascender - face_->descender);
}

std::optional<GlyphBitmap> FontFace::render(unsigned glyph, float pixels) {
  if (pixels != pixels_) {
    // The line from the lowest descender to the highest ascender is `pixels` high.
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    request.height = static_cast<FT_Long>(std::lround(pixels * 64.0f));
    if (FT_Request_Size(face_, &request) != 0) return std::nullopt;
    pixels_ = pixels;
  }
  if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return std::nullopt;
  const FT_GlyphSlot slot = face_->glyph;
  const float limit = pixels * max_glyph_lines * 64.0f;
  if (static_cast<float>(slot->metrics.width) > limit || static_cast<float>(slot->metrics.height) > limit)
    return std::nullopt;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return std::nullopt;
  const FT_Bitmap& b = slot->bitmap;
  if (b.pixel_mode != FT_PIXEL_MODE_GRAY) return std::nullopt;
  GlyphBitmap out;
  out.width = static_cast<int>(b.width);
  out.height = static_cast<int>(b.rows);
  out.left = slot->bitmap_left;
  out.top = -slot->bitmap_top;
  out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    // A negative pitch runs the rows from the bottom.
    const long row = b.pitch >= 0 ? y : out.height - 1 - y;
    const unsigned char* from = b.buffer + row * std::abs(b.pitch);
    std::copy(from, from + out.width, out.coverage.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
  }
  return out;
}

}  // namespace curbside::app
