#include "platform/ui/UiDrawList.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace platform {

namespace {

// A picture that fills the safe area exactly is drawn out to the display's
// edges (one that an animation moves or turns stays as laid out).
void bleed(UiDrawItem& item, const Canvas& canvas) {
  const Rect safe = canvas.safe_rect();
  const std::array<Vec2, 4> fill{safe.min, Vec2(safe.max.x, safe.min.y), safe.max, Vec2(safe.min.x, safe.max.y)};
  for (std::size_t i = 0; i < 4; ++i)
    if (glm::distance(item.corners[i], fill[i]) > 0.5f) return;
  const Vec2 d = canvas.display_size();
  item.corners = {Vec2(0.0f), Vec2(d.x, 0.0f), d, Vec2(0.0f, d.y)};
  item.screen_rect = {Vec2(0.0f), d};
}

void collect(SceneObject& obj, Canvas& canvas, std::vector<UiDrawItem>& out) {
  if (!obj.active_in_hierarchy() || obj.destroy_pending()) return;
  for (const auto& c : obj.components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (!g || !g->enabled()) continue;
    UiDrawItem item;
    item.graphic = g;
    item.canvas = &canvas;
    UiRect& r = g->rect();
    item.corners = r.screen_corners();
    item.screen_rect = r.screen_rect();
    if (Canvas::full_bleed(r)) bleed(item, canvas);
    item.color = g->draw_color();
    out.push_back(item);
  }
  for (const auto& child : obj.children()) collect(*child, canvas, out);
}

}  // namespace

std::vector<Canvas*> ui_canvases(Scene& scene) {
  std::vector<Canvas*> list = scene.find_components<Canvas>();
  // Graphics under a nested canvas are still collected, through the walk from their root.
  std::erase_if(list, [](Canvas* c) { return !c->enabled() || !c->is_root(); });
  std::stable_sort(list.begin(), list.end(), [](Canvas* a, Canvas* b) { return a->sort_order < b->sort_order; });
  return list;
}

std::vector<UiDrawItem> ui_draw_list(Scene& scene) {
  std::vector<UiDrawItem> out;
  for (Canvas* canvas : ui_canvases(scene)) {
    canvas->screen_matrix();
    for (Selectable* s : canvas->object().get_components_in_children<Selectable>(true)) s->refresh_tint();
    collect(canvas->object(), *canvas, out);
  }
  return out;
}

}  // namespace platform
