#pragma once
// The root of a screen-space user interface. Its rectangle is the whole
// display; canvas units scale with the screen size, by default matching the
// height of a 2340x1080 reference, so a layout authored for that size keeps
// its proportions on any screen. Root canvases draw in increasing sort order
// (a higher order is on top); a canvas below another canvas is simply part of
// its parent's layout and draw order.
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace platform {

class Canvas : public Component {
 public:
  Vec2 reference_resolution{2340.0f, 1080.0f};
  // 0 scales with the width, 1 with the height; between, a blend in log space.
  float match = 1.0f;
  int sort_order = 0;

  template <class T>
  static void fields(FieldList<T>& f) {
    f.add("reference_resolution", static_cast<Vec2 T::*>(&Canvas::reference_resolution));
    f.add("match", static_cast<float T::*>(&Canvas::match));
    f.add("sort_order", static_cast<int T::*>(&Canvas::sort_order));
  }

  // The nearest canvas on the object or its parents; nullptr outside any.
  static Canvas* of(const SceneObject& obj);

  bool is_root() const;
  const Canvas& root() const;
  Canvas& root() { return const_cast<Canvas&>(std::as_const(*this).root()); }
  // Display size in pixels (the engine's screen size).
  Vec2 display_size() const;
  // Pixels per canvas unit.
  float scale_factor() const;
  // The canvas rectangle in canvas units: display size / scale factor.
  Vec2 size() const;
  Vec2 to_canvas_units(Vec2 pixels) const { return pixels / scale_factor(); }
  Vec2 to_pixels(Vec2 units) const { return units * scale_factor(); }
  // Canvas units with the origin at the canvas centre, to pixels (origin
  // bottom-left). A root canvas at the top of the scene also places its own
  // transform this way, so world positions of its objects are pixels.
  Mat4 screen_matrix();

  void on_create() override;
};

}  // namespace platform
