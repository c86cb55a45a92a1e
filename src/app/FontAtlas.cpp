#include "app/FontAtlas.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"

namespace curbside::app {

namespace {

std::vector<unsigned char> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), {}};
}

// Where Debian (fonts-dejavu-core) and other systems keep the font.
const char* const font_dirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/",
                                 "/usr/share/fonts/TTF/", "/usr/local/share/fonts/"};

}  // namespace

std::vector<std::uint32_t> decode_utf8(const std::string& text) {
  std::vector<std::uint32_t> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    std::uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((b & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (b & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

FontAtlas::FontAtlas() {
  for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    for (const char* dir : font_dirs) {
      Face f;
      f.data = read_file(std::string(dir) + name);
      if (f.data.empty()) continue;
      if (!stbtt_InitFont(&f.info, f.data.data(), stbtt_GetFontOffsetForIndex(f.data.data(), 0))) continue;
      f.scale = stbtt_ScaleForPixelHeight(&f.info, base_size);
      faces_.push_back(std::move(f));
      // stbtt_fontinfo points into data; the vector's buffer moved with it.
      break;
    }
    if (faces_.empty()) {
      platform::log_error("font DejaVu Sans not found (install fonts-dejavu-core); texts are not drawn");
      return;
    }
  }
  const Face& regular = faces_[0];
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&regular.info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * regular.scale;
  descent_ = static_cast<float>(-descent) * regular.scale;
  line_height_ = static_cast<float>(ascent - descent + gap) * regular.scale;

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  std::vector<unsigned char> zero(static_cast<std::size_t>(width_ * height_), 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

FontAtlas::~FontAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

float FontAtlas::kerning(std::uint32_t a, std::uint32_t b, bool bold) const {
  if (faces_.empty()) return 0.0f;
  const Face& f = face(bold);
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(a), static_cast<int>(b))) * f.scale;
}

const Glyph& FontAtlas::glyph(std::uint32_t codepoint, bool bold) {
  bold = bold && faces_.size() > 1;
  const auto key = std::make_pair(codepoint, bold);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Glyph g;
  if (!ready() || !make(codepoint, bold, g)) {
    if (codepoint != '?') return glyphs_[key] = glyph('?', bold);
  }
  return glyphs_[key] = g;
}

bool FontAtlas::make(std::uint32_t codepoint, bool bold, Glyph& out) {
  const Face& f = face(bold);
  const int index = stbtt_FindGlyphIndex(&f.info, static_cast<int>(codepoint));
  if (index == 0 && codepoint != ' ') return false;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&f.info, index, &advance, &bearing);
  out.advance = static_cast<float>(advance) * f.scale;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* sdf = stbtt_GetGlyphSDF(&f.info, f.scale, index, padding, 128, 128.0f / padding, &w, &h, &xoff, &yoff);
  if (!sdf) return true;  // a blank glyph (space): advance only
  if (shelf_x_ + w + 1 > width_) {
    shelf_x_ = 0;
    shelf_y_ += shelf_h_ + 1;
    shelf_h_ = 0;
  }
  if (shelf_y_ + h + 1 > height_) {
    if (!full_) platform::log_warn("font atlas is full; further characters draw as '?'");
    full_ = true;
    stbtt_FreeSDF(sdf, nullptr);
    return false;
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, shelf_x_, shelf_y_, w, h, GL_RED, GL_UNSIGNED_BYTE, sdf);
  stbtt_FreeSDF(sdf, nullptr);
  // The field's first row is the glyph's top; stb's y grows downwards.
  out.uv_min = {static_cast<float>(shelf_x_) / width_, static_cast<float>(shelf_y_ + h) / height_};
  out.uv_max = {static_cast<float>(shelf_x_ + w) / width_, static_cast<float>(shelf_y_) / height_};
  out.offset = {static_cast<float>(xoff), static_cast<float>(-(yoff + h))};
  out.size = {static_cast<float>(w), static_cast<float>(h)};
  shelf_x_ += w + 1;
  shelf_h_ = std::max(shelf_h_, h);
  return true;
}

}  // namespace curbside::app
