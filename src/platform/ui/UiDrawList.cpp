/*
 * Flattens the canvases into a list of graphics with their screen corners and colours already
 * worked out. For each root canvas the layout and the tints are brought up to date first, because
 * collect() reads both.
 */
#include "platform/ui/UiDrawList.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace platform {

namespace {

// Adds the object's own graphics before recursing, which puts children on top.
void collect(SceneObject& obj, Canvas& canvas, std::vector<UiDrawItem>& out) {
  // Drops the whole subtree, whereas a disabled graphic below skips only itself.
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
