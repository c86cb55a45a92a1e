#include "app/TextLayout.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace curbside::app {

namespace {

struct Char {
  std::uint32_t cp;
  const platform::TextRun* run;
  float px;  // font size in pixels
};

struct Line {
  std::vector<Char> chars;
  float width = 0.0f;
  float size = 0.0f;  // the largest font size on the line
};

float advance_of(FontAtlas& font, const Char& c, const Char* next) {
  const float k = c.px / FontAtlas::base_size;
  float a = font.glyph(c.cp, c.run->bold).advance * k;
  if (next && next->run == c.run) a += font.kerning(c.cp, next->cp, c.run->bold) * k;
  return a;
}

float width_of(FontAtlas& font, const std::vector<Char>& chars, std::size_t from, std::size_t to) {
  float w = 0.0f;
  for (std::size_t i = from; i < to; ++i) w += advance_of(font, chars[i], i + 1 < to ? &chars[i + 1] : nullptr);
  return w;
}

}  // namespace

std::vector<GlyphQuad> TextLayout::lay_out(FontAtlas& font, const std::vector<platform::TextRun>& runs,
                                           const TextBox& box, float scale) {
  std::vector<GlyphQuad> out;
  if (!font.ready()) return out;
  std::vector<Char> chars;
  for (const auto& run : runs)
    for (std::uint32_t cp : decode_utf8(run.text)) chars.push_back({cp, &run, std::max(run.size * scale, 0.0f)});

  // Greedy wrapping at spaces; a word wider than the box breaks inside.
  std::vector<Line> lines(1);
  const bool wrap = box.wrap && box.size.x > 0.0f;
  std::size_t i = 0;
  while (i < chars.size()) {
    if (chars[i].cp == '\n') {
      lines.emplace_back();
      ++i;
      continue;
    }
    std::size_t end = i;
    if (chars[i].cp == ' ') {
      ++end;
    } else {
      while (end < chars.size() && chars[end].cp != ' ' && chars[end].cp != '\n') ++end;
    }
    Line& line = lines.back();
    float w = width_of(font, chars, i, end);
    if (wrap && !line.chars.empty() && line.width + w > box.size.x + 0.5f) {
      if (chars[i].cp == ' ') {  // a space at the end of a line is dropped
        ++i;
        continue;
      }
      lines.emplace_back();
    }
    Line& target = lines.back();
    if (wrap && target.chars.empty() && w > box.size.x + 0.5f && end - i > 1) {
      // Break the word where it stops fitting (at least one character per line).
      std::size_t cut = i + 1;
      while (cut < end && width_of(font, chars, i, cut + 1) <= box.size.x) ++cut;
      end = cut;
      w = width_of(font, chars, i, end);
    }
    if (target.chars.empty() && chars[i].cp == ' ' && lines.size() > 1) {
      ++i;  // no space at the start of a wrapped line
      continue;
    }
    for (std::size_t k = i; k < end; ++k) {
      target.chars.push_back(chars[k]);
      target.size = std::max(target.size, chars[k].px);
    }
    target.width += w;
    i = end;
  }

  // Line heights by their largest font; empty lines take the first run's size.
  const float fallback = chars.empty() ? 0.0f : chars.front().px;
  float total = 0.0f;
  for (auto& l : lines) {
    if (l.size <= 0.0f) l.size = fallback;
    total += l.size * font.line_height() / FontAtlas::base_size;
  }
  const int column = static_cast<int>(box.alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(box.alignment) / 3;     // 0 upper, 1 middle, 2 lower
  float top = row == 0 ? box.size.y : row == 1 ? (box.size.y + total) * 0.5f : total;

  for (const auto& l : lines) {
    const float k_line = l.size / FontAtlas::base_size;
    const float baseline = top - font.ascent() * k_line;
    float x = column == 0 ? 0.0f : column == 1 ? (box.size.x - l.width) * 0.5f : box.size.x - l.width;
    for (std::size_t c = 0; c < l.chars.size(); ++c) {
      const Char& ch = l.chars[c];
      const Glyph& g = font.glyph(ch.cp, ch.run->bold);
      const float k = ch.px / FontAtlas::base_size;
      if (g.size.x > 0.0f) {
        GlyphQuad q;
        q.min = {x + g.offset.x * k, baseline + g.offset.y * k};
        q.max = q.min + g.size * k;
        q.uv_min = g.uv_min;
        q.uv_max = g.uv_max;
        q.color = ch.run->color;
        q.shear = ch.run->italic ? 0.2f : 0.0f;
        q.px_range = static_cast<float>(FontAtlas::padding) * k;
        out.push_back(q);
      }
      x += advance_of(font, ch, c + 1 < l.chars.size() ? &l.chars[c + 1] : nullptr);
    }
    top -= l.size * font.line_height() / FontAtlas::base_size;
  }
  return out;
}

platform::Rect TextLayout::room(const platform::Text& text, glm::vec2 screen) {
  platform::Rect r{glm::vec2(0.0f), screen};
  for (platform::SceneObject* obj = text.object().parent(); obj; obj = obj->parent()) {
    auto* back = obj->get_component<platform::Image>();
    if (!back || !back->enabled() || back->color.a <= 0.0f) continue;
    // Clear of the picture's rounded ends and rim.
    const platform::Rect b = back->rect().screen_rect();
    const glm::vec2 margin{std::min(0.2f * b.size().y, 0.05f * b.size().x),
                           std::min(0.08f * b.size().y, 0.015f * screen.y)};
    r.min = glm::max(r.min, b.min + margin);
    r.max = glm::min(r.max, b.max - margin);
    break;
  }
  return r;
}

platform::Rect TextLayout::ink_on_screen(const FittedText& text, const GlyphQuad& quad) {
  const glm::vec2 lo = quad.min + quad.px_range, hi = glm::max(quad.max - quad.px_range, lo);
  platform::Rect r{glm::vec2(1e30f), glm::vec2(-1e30f)};
  for (const glm::vec2 p : {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y)}) {
    const glm::vec2 s = text.origin + text.x_axis * p.x + text.y_axis * p.y;
    r.min = glm::min(r.min, s);
    r.max = glm::max(r.max, s);
  }
  return r;
}

FittedText TextLayout::fit(FontAtlas& font, const platform::UiDrawItem& item, const platform::Text& text,
                           glm::vec2 screen) {
  FittedText out;
  const glm::vec2 x_edge = item.corners[1] - item.corners[0];
  const glm::vec2 y_edge = item.corners[3] - item.corners[0];
  const glm::vec2 size{glm::length(x_edge), glm::length(y_edge)};
  if (size.x <= 0.0f || size.y <= 0.0f) return out;
  out.x_axis = x_edge / size.x;
  out.y_axis = y_edge / size.y;
  out.box.alignment = text.alignment;
  // Pixels per canvas unit of this label, with its own and its parents'
  // scale (a pulsing label grows its letters too).
  const float scale = glm::length(glm::vec3(item.graphic->rect().to_screen()[1]));
  const float larger = std::max(text.text_scale(), 1.0f);
  const int column = static_cast<int>(text.alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(text.alignment) / 3;     // 0 upper, 1 middle, 2 lower
  const glm::vec2 held{static_cast<float>(column) * 0.5f, row == 0 ? 1.0f : row == 1 ? 0.5f : 0.0f};
  const std::vector<platform::TextRun> runs = text.runs();
  const platform::Rect room_on_screen = room(text, screen);
  auto fits = [&] {
    for (const GlyphQuad& q : out.quads) {
      const glm::vec2 lo = q.min + q.px_range, hi = q.max - q.px_range;
      if (lo.x < -1.0f || lo.y < -1.0f || hi.x > out.box.size.x + 1.0f || hi.y > out.box.size.y + 1.0f) return false;
      const platform::Rect ink = ink_on_screen(out, q);
      if (glm::any(glm::lessThan(ink.min, room_on_screen.min - 1.0f)) ||
          glm::any(glm::greaterThan(ink.max, room_on_screen.max + 1.0f)))
        return false;
    }
    return true;
  };
  // The box grown by `grow` across and `rise` up, about the held point.
  auto lay_out_in = [&](float grow, float rise) {
    out.box.size = size * glm::vec2(grow, rise);
    out.origin = item.corners[0] + x_edge * held.x * (1.0f - grow) + y_edge * held.y * (1.0f - rise);
    out.quads = lay_out(font, runs, out.box, scale * out.shown / larger);
  };
  constexpr int steps = 4;
  for (int step = 0; step <= steps; ++step) {
    out.shown = larger - (larger - 1.0f) * static_cast<float>(step) / steps;
    lay_out_in(out.shown, out.shown);
    if (larger <= 1.0f || fits()) break;
    // Words that have no room to grow across wrap onto more lines instead,
    // as wide as the label or its room, whichever is narrower.
    lay_out_in(std::min(1.0f, room_on_screen.size().x / size.x), out.shown);
    if (fits()) break;
  }
  return out;
}

}  // namespace curbside::app
