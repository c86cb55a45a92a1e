#pragma once
// The rectangle of a UI object, laid out inside its parent's rectangle (the
// canvas for a top-level object):
//   - anchors (anchor_min, anchor_max, 0..1 of the parent's size) fix a box in
//     the parent; equal anchors make a point, spread anchors stretch with it;
//   - size = parent size * (anchor_max - anchor_min) + size_delta;
//   - anchored_position is where the pivot sits, relative to the anchor point
//     (the anchors blended by the pivot);
//   - rotation and scale come from the object's transform.
// The anchored position leads: the transform's local x/y follows it, so a
// layout stays put when the display size changes. When code moves the
// transform instead (a dragged lever, re-parenting that keeps the world
// place, an animated local position), the anchored position follows that on
// the next layout query. All units are the parent's canvas units; screen
// results are pixels with the origin bottom-left.
#include <array>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace platform {

struct Rect {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class UiRect : public Component {
 public:
  template <class T>
  static void fields(FieldList<T>& f) {
    f.add("anchor_min", static_cast<Vec2 T::*>(&UiRect::anchor_min_));
    f.add("anchor_max", static_cast<Vec2 T::*>(&UiRect::anchor_max_));
    f.add("pivot", static_cast<Vec2 T::*>(&UiRect::pivot_));
    f.add("size_delta", static_cast<Vec2 T::*>(&UiRect::size_delta_));
    f.add("anchored_position", static_cast<Vec2 T::*>(&UiRect::anchored_position_));
  }

  // The object's rectangle, added when it has none.
  static UiRect& of(SceneObject& obj);

  Vec2 anchor_min() const { return anchor_min_; }
  Vec2 anchor_max() const { return anchor_max_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 size_delta() const { return size_delta_; }
  void set_anchors(Vec2 min, Vec2 max);
  void set_pivot(Vec2 p);
  void set_size_delta(Vec2 d);
  Vec2 anchored_position();
  void set_anchored_position(Vec2 p);

  // Own size in canvas units; set_size changes size_delta to reach it.
  Vec2 size();
  void set_size(Vec2 s);
  // The rectangle in the object's own units, relative to its pivot.
  Rect local_rect();
  // Own units to pixels, through the parents up to the canvas.
  Mat4 to_screen();
  // Pixels: corners bottom-left, bottom-right, top-right, top-left, and
  // their bounding box (the same unless the object is rotated).
  std::array<Vec2, 4> screen_corners();
  Rect screen_rect();
  Vec2 screen_center();
  // A pixel position in own units (nullopt for a rectangle scaled to nothing).
  std::optional<Vec2> screen_to_local(Vec2 pixels);
  bool contains_screen_point(Vec2 pixels);

  // Brings the transform's local x/y and the anchored position in line.
  void sync();

  // From creation on, a move of the transform is a move of the rectangle.
  void on_create() override { sync(); }

 private:
  struct Box {
    Vec2 size{0.0f};
    Vec2 pivot{0.0f};
  };
  Box parent_box();
  Vec2 anchor_offset();
  bool is_canvas_root() const;

  Vec2 anchor_min_{0.5f};
  Vec2 anchor_max_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 size_delta_{100.0f};
  Vec2 anchored_position_{0.0f};
  // The local x/y this rectangle last wrote into the transform.
  Vec2 written_{0.0f};
  bool has_written_ = false;
};

}  // namespace platform
