/*
 * Turns a label's string into plain text or styled runs, parsing tags only when rich_text is on;
 * otherwise the string is one run.
 */
#include "platform/ui/Text.h"

#include "platform/core/Registry.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::Text, "Text");

std::string Text::plain_text() const { return rich_text ? strip_rich_text(text) : text; }

std::vector<TextRun> Text::runs() const {
  if (!rich_text) {
    if (text.empty()) return {};
    TextRun run;
    run.text = text;
    run.color = draw_color();
    run.size = font_size;
    return {run};
  }
  return parse_rich_text(text, draw_color(), font_size);
}

}  // namespace platform
