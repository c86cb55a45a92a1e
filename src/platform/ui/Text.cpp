#include "platform/ui/Text.h"

#include "platform/core/Accessibility.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::Text, "Text");

std::string Text::plain_text() const { return rich_text ? strip_rich_text(text) : text; }

float Text::text_scale() const {
  const Scene* scene = object().scene();
  return scene ? Accessibility::of(scene->engine()).text_scale : 1.0f;
}

std::vector<TextRun> Text::runs() const {
  const float scale = text_scale();
  if (!rich_text) {
    if (text.empty()) return {};
    TextRun run;
    run.text = text;
    run.color = draw_color();
    run.size = font_size * scale;
    return {run};
  }
  std::vector<TextRun> runs = parse_rich_text(text, draw_color(), font_size);
  for (TextRun& run : runs) run.size *= scale;
  return runs;
}

}  // namespace platform
