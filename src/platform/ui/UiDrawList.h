#pragma once
// What the canvases of a scene draw, back to front: root canvases by sort
// order (equal orders in hierarchy order), and inside each canvas its objects
// depth first in sibling order, a parent before its children, so later
// siblings and children are on top. Inactive objects and disabled graphics
// are left out. The window's UI renderer draws exactly this list; the event
// system hit-tests it front to back.
#include <array>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace platform {

class Scene;
class Canvas;
class Graphic;

struct UiDrawItem {
  Graphic* graphic = nullptr;  // an Image or a Text
  Canvas* canvas = nullptr;    // the root canvas it is drawn on
  std::array<Vec2, 4> corners{};  // pixels: bottom-left, bottom-right, top-right, top-left
  Rect screen_rect;               // their bounding box
  Color color{1.0f};              // own colour times the state tint
};

// Lays the canvases out for the current display size first. The pointers
// are valid until the scene's objects change.
std::vector<UiDrawItem> ui_draw_list(Scene& scene);

// Root canvases of the scene in draw order.
std::vector<Canvas*> ui_canvases(Scene& scene);

}  // namespace platform
