#pragma once
// The small rich-text markup text labels accept: <b>, <i>, <color=#rrggbb>,
// <color=#rrggbbaa> or a colour name, <size=40> (pixels of the reference
// canvas) or <size=150%>, each closed by its </tag>. Anything else between
// angle brackets stays as written, so a stray '<' never loses text.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

struct TextRun {
  std::string text;
  Color color{1.0f};
  float size = 0.0f;
  bool bold = false;
  bool italic = false;
};

// Runs of equal style, in order; empty runs are left out.
std::vector<TextRun> parse_rich_text(const std::string& text, const Color& color, float size);
// The text without its tags, as it reads on screen (for measuring and tests).
std::string strip_rich_text(const std::string& text);
// "#rgb", "#rrggbb", "#rrggbbaa" or a name ("red", "white", ...).
std::optional<Color> parse_color(const std::string& text);

}  // namespace platform
