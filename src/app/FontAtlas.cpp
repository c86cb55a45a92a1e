#include "app/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include "platform/core/Log.h"

namespace curbside::app {

namespace {

constexpr const char* font_family = "DejaVu Sans";

struct FontFile {
  std::string path;
  int index = 0;       // the face in a collection
  std::string family;  // the family found, another when the system lacks the one asked for
};

#ifdef __EMSCRIPTEN__
// The browser build carries the two faces in its packed files.
std::vector<FontFile> candidates(const char* family, bool bold) {
  return {FontFile{bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf", 0, family}};
}
#else
// The system's fonts for the family, regular or bold, best match first,
// wherever the system keeps them.
std::vector<FontFile> candidates(const char* family, bool bold) {
  // The first few are the family's own faces and the nearest others.
  constexpr int max_candidates = 8;
  std::vector<FontFile> out;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return out;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcFontSet* set = FcFontSort(config, pattern, FcFalse, nullptr, &result)) {
    for (int i = 0; i < set->nfont && static_cast<int>(out.size()) < max_candidates; ++i) {
      FcPattern* font = set->fonts[i];
      FcChar8* text = nullptr;
      FcBool scalable = FcFalse;
      if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) continue;
      if (FcPatternGetString(font, FC_FILE, 0, &text) != FcResultMatch) continue;
      FontFile file;
      file.path = reinterpret_cast<const char*>(text);
      if (FcPatternGetString(font, FC_FAMILY, 0, &text) == FcResultMatch) file.family = reinterpret_cast<const char*>(text);
      FcPatternGetInteger(font, FC_INDEX, 0, &file.index);
      out.push_back(std::move(file));
    }
    FcFontSetDestroy(set);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return out;
}
#endif

// Squared distances to the nearest feature along one line (Felzenszwalb and
// Huttenlocher's lower envelope of parabolas); f is 0 at features, huge elsewhere.
void distance_1d(const float* f, int n, float* d, int* v, float* z) {
  // v[0..k] holds the positions of the parabolas on the envelope, and parabola v[i] is the lowest
  // from z[i] to z[i + 1]. That is why z needs n + 1 entries.
  int k = 0;
  v[0] = 0;
  z[0] = -1e20f;
  z[1] = 1e20f;
  for (int q = 1; q < n; ++q) {
    // s is where the parabola at q crosses the last one kept: features at 0 and 4 give (16 - 0) /
    // 8 = 2, the midpoint.
    float s = ((f[q] + static_cast<float>(q * q)) - (f[v[k]] + static_cast<float>(v[k] * v[k]))) / static_cast<float>(2 * q - 2 * v[k]);
    // A crossing at or before the start of the last parabola's range means that one is nowhere
    // lowest, so it is dropped. The first is never dropped: the divisor is at least 2, so s stays
    // above -1e20.
    while (s <= z[k]) {
      --k;
      s = ((f[q] + static_cast<float>(q * q)) - (f[v[k]] + static_cast<float>(v[k] * v[k]))) / static_cast<float>(2 * q - 2 * v[k]);
    }
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = 1e20f;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < static_cast<float>(q)) ++k;
    const float dq = static_cast<float>(q - v[k]);
    d[q] = dq * dq + f[v[k]];
  }
}

// Squared distance of every pixel to the nearest pixel where `feature` holds.
std::vector<float> distance_field(const std::vector<unsigned char>& coverage, int w, int h, bool inside) {
  // Both passes share the scratch buffers, so they are sized for the longer side.
  const int n = std::max(w, h);
  std::vector<float> grid(static_cast<std::size_t>(w * h));
  for (std::size_t i = 0; i < grid.size(); ++i) grid[i] = ((coverage[i] >= 128) == inside) ? 0.0f : 1e20f;
  std::vector<float> f(static_cast<std::size_t>(n)), d(static_cast<std::size_t>(n)), z(static_cast<std::size_t>(n + 1));
  std::vector<int> v(static_cast<std::size_t>(n));
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) f[static_cast<std::size_t>(y)] = grid[static_cast<std::size_t>(y * w + x)];
    distance_1d(f.data(), h, d.data(), v.data(), z.data());
    for (int y = 0; y < h; ++y) grid[static_cast<std::size_t>(y * w + x)] = d[static_cast<std::size_t>(y)];
  }
  // The rows run over the column results, not over the 0 / huge start values; adding the squared
  // horizontal distance to those gives the exact 2D distance.
  for (int y = 0; y < h; ++y) {
    distance_1d(&grid[static_cast<std::size_t>(y * w)], w, d.data(), v.data(), z.data());
    std::copy(d.begin(), d.begin() + w, grid.begin() + y * w);
  }
  return grid;
}

}  // namespace

// Needs w * h coverage values. Two neighbours across an edge are each one pixel from the other
// side, so they get 1 - 0.5 = 0.5 and 0.5 - 1 = -0.5.
std::vector<float> signed_distance(const std::vector<unsigned char>& coverage, int w, int h) {
  const std::vector<float> to_inside = distance_field(coverage, w, h, true);
  const std::vector<float> to_outside = distance_field(coverage, w, h, false);
  std::vector<float> out(coverage.size());
  // Half a pixel moves the zero onto the edge between inside and outside pixels.
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = coverage[i] >= 128 ? std::sqrt(to_outside[i]) - 0.5f : 0.5f - std::sqrt(to_inside[i]);
  return out;
}

std::vector<std::uint32_t> decode_utf8(const std::string& text) {
  std::vector<std::uint32_t> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // Catches a byte that cannot start a sequence and a sequence cut off by the end of the string.
    // The added 1 lets a one-byte character through at the last position.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The shift leaves the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three further
    // bytes. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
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
    // Only the lead byte is skipped, so a valid character right after a broken sequence is still
    // read.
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
  std::set<std::string> refused;  // each broken file is named once
  for (const bool bold : {false, true}) {
    const std::vector<FontFile> files = candidates(font_family, bold);
    for (const FontFile& file : files) {
      if (refused.count(file.path)) continue;
      std::string error;
      std::unique_ptr<FontFace> font = FontFace::open(file.path, file.index, error);
      if (!font) {
        platform::log_warn("font " + file.path + " cannot be used (" + error + "); trying the next");
        refused.insert(file.path);
        continue;
      }
      // Lettering in a similar face beats none.
      if (!bold && file.family != font_family)
        platform::log_warn(std::string("font ") + font_family +
                           " not found (install fonts-dejavu-core); texts are drawn in " + file.family);
      Face f;
      f.scale = font->scale_for_line(base_size);
      f.font = std::move(font);
      faces_.push_back(std::move(f));
      break;
    }
    if (faces_.empty()) {
      platform::log_error(std::string("no usable font for ") + font_family +
                          " (install fonts-dejavu-core); texts are not drawn");
      return;
    }
    if (bold && faces_.size() == 1)
      platform::log_warn("no bold face of " + std::string(font_family) + "; bold texts are drawn regular");
  }
  const Face& regular = faces_[0];
  ascent_ = static_cast<float>(regular.font->ascender()) * regular.scale;
  descent_ = static_cast<float>(-regular.font->descender()) * regular.scale;
  line_height_ = static_cast<float>(regular.font->line_height()) * regular.scale;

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
  return static_cast<float>(f.font->kerning(f.font->glyph_index(a), f.font->glyph_index(b))) * f.scale;
}

const Glyph& FontAtlas::glyph(std::uint32_t codepoint, bool bold) {
  // Without a bold face both requests share one cache entry, so the glyph is not packed twice.
  bold = bold && faces_.size() > 1;
  const auto key = std::make_pair(codepoint, bold);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Glyph g;
  // ready() is tested first since make() needs a face. A failure is cached under its own key and
  // not tried again; '?' itself failing ends the recursion with an empty quad. References stay
  // valid because std::map does not move its entries.
  if (!ready() || !make(codepoint, bold, g)) {
    if (codepoint != '?') return glyphs_[key] = glyph('?', bold);
  }
  return glyphs_[key] = g;
}

bool FontAtlas::make(std::uint32_t codepoint, bool bold, Glyph& out) {
  Face& f = face(bold);
  const unsigned index = f.font->glyph_index(codepoint);
  if (index == 0 && codepoint != ' ') return false;
  const std::optional<int> advance = f.font->advance(index);
  if (!advance) return false;
  out.advance = static_cast<float>(*advance) * f.scale;
  // The outline is drawn four times larger, then each pixel's distance to
  // the edge (a fast exact distance transform) is averaged down: much
  // quicker than measuring against every curve, and as sharp.
  constexpr int ss = 4;
  const std::optional<GlyphBitmap> bitmap = f.font->render(index, base_size * ss);
  if (!bitmap) return false;
  if (bitmap->width <= 0 || bitmap->height <= 0) return true;  // a blank glyph (space): advance only
  const int x0 = bitmap->left, y0 = bitmap->top;
  const int pad = padding * ss;
  const int w = (bitmap->width + 2 * pad + ss - 1) / ss, h = (bitmap->height + 2 * pad + ss - 1) / ss;
  const int W = w * ss, H = h * ss;
  std::vector<unsigned char> coverage(static_cast<std::size_t>(W * H), 0);
  for (int y = 0; y < bitmap->height; ++y)
    std::copy_n(bitmap->coverage.begin() + static_cast<std::ptrdiff_t>(y) * bitmap->width, bitmap->width,
                coverage.begin() + static_cast<std::ptrdiff_t>((pad + y) * W + pad));
  const std::vector<float> distance = signed_distance(coverage, W, H);
  std::vector<unsigned char> sdf(static_cast<std::size_t>(w * h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float sum = 0.0f;
      for (int dy = 0; dy < ss; ++dy)
        for (int dx = 0; dx < ss; ++dx) sum += distance[static_cast<std::size_t>((y * ss + dy) * W + x * ss + dx)];
      const float d = sum / (ss * ss) / ss;  // base-size pixels, positive inside
      sdf[static_cast<std::size_t>(y * w + x)] =
          static_cast<unsigned char>(std::clamp(128.0f + d * (128.0f / padding), 0.0f, 255.0f));
    }
  }
  const float xoff = static_cast<float>(x0 - pad) / ss, ybottom = static_cast<float>(y0 - pad + H) / ss;
  if (shelf_x_ + w + 1 > width_) {
    shelf_x_ = 0;
    shelf_y_ += shelf_h_ + 1;
    shelf_h_ = 0;
  }
  if (shelf_y_ + h + 1 > height_) {
    if (!full_) platform::log_warn("font atlas is full; further characters draw as '?'");
    full_ = true;
    return false;
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, shelf_x_, shelf_y_, w, h, GL_RED, GL_UNSIGNED_BYTE, sdf.data());
  // The field's first row is the glyph's top; stb's y grows downwards.
  out.uv_min = {static_cast<float>(shelf_x_) / width_, static_cast<float>(shelf_y_ + h) / height_};
  out.uv_max = {static_cast<float>(shelf_x_ + w) / width_, static_cast<float>(shelf_y_) / height_};
  out.offset = {xoff, -ybottom};
  out.size = {static_cast<float>(w), static_cast<float>(h)};
  shelf_x_ += w + 1;
  shelf_h_ = std::max(shelf_h_, h);
  return true;
}

}  // namespace curbside::app
