#pragma once
// The root of a screen-space user interface. Its rectangle is the display's
// safe area (the whole display unless a notch, rounded corners or system bars
// cover parts of it: Input::safe_insets), so every control laid out in it can
// be seen and reached; canvas units scale with the whole display's size, by
// default matching the height of a 2340x1080 reference, so a layout authored
// for that size keeps its proportions on any screen. A picture that fills
// the whole canvas straight under it (a background, the dim behind a panel)
// is drawn out to the display's edges (full_bleed). Root canvases draw in increasing sort order
// (a higher order is on top); a canvas below another canvas is simply part of
// its parent's layout and draw order.
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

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
  // The safe area in pixels (origin bottom-left): the display less the
  // insets, never smaller than a pixel.
  Rect safe_rect() const;
  // Pixels per canvas unit.
  float scale_factor() const;
  // The canvas rectangle in canvas units: safe area size / scale factor.
  Vec2 size() const;
  Vec2 to_canvas_units(Vec2 pixels) const { return pixels / scale_factor(); }
  Vec2 to_pixels(Vec2 units) const { return units * scale_factor(); }
  // Canvas units with the origin at the canvas centre (the safe area's),
  // to pixels (origin bottom-left). A root canvas at the top of the scene
  // also places its own transform this way, so world positions of its
  // objects are pixels.
  Mat4 screen_matrix();
  // Whether a rectangle is drawn out to the display's edges: it is a direct
  // child of a root canvas and stretches over all of it.
  static bool full_bleed(const UiRect& rect);

  void on_create() override;
};

}  // namespace platform
