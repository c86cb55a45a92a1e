#pragma once
// A text label on a canvas. Rich-text tags (see RichText.h) are read when
// rich_text is on; plain_text() is what the player reads, runs() what the
// renderer draws: every size times the player's text scale
// (Accessibility), which the renderer lets shrink back towards the authored
// size where the larger text would not fit the label's rectangle.
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

namespace platform {

enum class TextAlignment {
  upper_left = 0, upper_center, upper_right,
  middle_left, middle_center, middle_right,
  lower_left, lower_center, lower_right,
};

class Text : public Graphic {
 public:
  std::string text;
  float font_size = 36.0f;  // canvas units
  TextAlignment alignment = TextAlignment::middle_center;
  bool rich_text = true;

  template <class T>
  static void fields(FieldList<T>& f) {
    Graphic::fields(f);
    f.add("text", static_cast<std::string T::*>(&Text::text));
    f.add("font_size", static_cast<float T::*>(&Text::font_size));
    f.add("alignment", static_cast<TextAlignment T::*>(&Text::alignment));
    f.add("rich_text", static_cast<bool T::*>(&Text::rich_text));
    f.op("set_text", static_cast<void (T::*)(const std::string&)>(&Text::set_text));
  }

  void set_text(const std::string& t) { text = t; }
  std::string plain_text() const;
  // Styled runs in the label's colour (state tint included) and size, the
  // size times text_scale().
  std::vector<TextRun> runs() const;
  // The player's text scale in the label's scene (1 outside a scene).
  float text_scale() const;
};

}  // namespace platform
