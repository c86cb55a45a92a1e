/*
 * Computes a rectangle from anchors, pivot and size delta, and keeps the object's Transform in
 * step with it. Sizes are derived from the parent on demand, up to the root canvas. sync()
 * reconciles both ways: it takes in outside moves of the transform, then writes the anchored
 * position back. Screen queries chain the local matrices up to the root canvas, syncing each
 * rectangle on the way.
 */
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::UiRect, "UiRect");

namespace {

Canvas* root_canvas_on(const SceneObject& obj) {
  auto* c = obj.get_component<Canvas>();
  return c && c->is_root() ? c : nullptr;
}

// The 2-D part of a 4x4 transform: how a point (x, y, 0) maps to (X, Y).
struct Affine2 {
  glm::mat2 a{1.0f};
  Vec2 b{0.0f};
  // Drops z, which is enough because the points of a rectangle have z = 0.
  explicit Affine2(const Mat4& m) : a(Vec2(m[0]), Vec2(m[1])), b(Vec2(m[3])) {}
  Vec2 apply(Vec2 p) const { return a * p + b; }
};

}  // namespace

UiRect& UiRect::of(SceneObject& obj) {
  if (auto* r = obj.get_component<UiRect>()) return *r;
  return obj.add_component<UiRect>();
}

bool UiRect::is_canvas_root() const { return root_canvas_on(object()) != nullptr; }

void UiRect::set_anchors(Vec2 min, Vec2 max) {
  // The first sync takes in an outside move under the old anchors; the second places the transform
  // under the new ones. Without the first, the move would be measured from the wrong offset. The
  // other setters do the same.
  sync();
  anchor_min_ = min;
  anchor_max_ = max;
  sync();
}

void UiRect::set_pivot(Vec2 p) {
  sync();
  pivot_ = p;
  sync();
}

void UiRect::set_size_delta(Vec2 d) {
  sync();
  size_delta_ = d;
  sync();
}

Vec2 UiRect::anchored_position() {
  sync();
  return anchored_position_;
}

void UiRect::set_anchored_position(Vec2 p) {
  sync();
  anchored_position_ = p;
  sync();
}

UiRect::Box UiRect::parent_box() {
  SceneObject* p = object().parent();
  if (!p) return {};
  if (auto* c = root_canvas_on(*p)) return {c->size(), Vec2(0.5f)};
  if (auto* r = p->get_component<UiRect>()) return {r->size(), r->pivot_};
  return {};  // a plain object: its rectangle is the point at its origin
}

Vec2 UiRect::anchor_offset() {
  const Box box = parent_box();
  // Offset from the parent's pivot to this anchor point: parent width 200, pivot 0.5 and both
  // anchors at 1 give 200 * (1 - 0.5) = 100, the right edge.
  return box.size * (anchor_min_ + (anchor_max_ - anchor_min_) * pivot_ - box.pivot);
}

Vec2 UiRect::size() {
  if (auto* c = root_canvas_on(object())) return c->size();
  // Stretched anchors 0 to 1 in a parent 200 wide with a delta of -20 give 180.
  return parent_box().size * (anchor_max_ - anchor_min_) + size_delta_;
}

// Shifts the delta by the missing size: going from 180 to 150 turns -20 into -50.
void UiRect::set_size(Vec2 s) { set_size_delta(size_delta_ + (s - size())); }

Rect UiRect::local_rect() {
  const Vec2 s = size();
  const Vec2 pivot = is_canvas_root() ? Vec2(0.5f) : pivot_;
  // The origin is the pivot: width 100 and pivot 0.25 span -25 to 75.
  return {-pivot * s, (Vec2(1.0f) - pivot) * s};
}

void UiRect::sync() {
  if (is_canvas_root()) return;  // the canvas places itself
  Transform& t = object().transform();
  const Vec3 local = t.local_position();
  const Vec2 offset = anchor_offset();
  // Someone moved the transform since it was last written: it leads now.
  if (has_written_ && (local.x != written_.x || local.y != written_.y))
    anchored_position_ = Vec2(local) - offset;
  // With offset 100 and anchored position 10 the transform gets 110. If other code moves it to
  // 130, the anchored position becomes 30; if the parent grows and the offset becomes 150, it is
  // placed at 160.
  const Vec2 want = anchored_position_ + offset;
  if (local.x != want.x || local.y != want.y) t.set_local_position(Vec3(want, local.z));
  written_ = want;
  // Until this is set, the transform's own x and y are ignored and the anchored position wins.
  has_written_ = true;
}

Mat4 UiRect::to_screen() {
  Mat4 m(1.0f);
  for (SceneObject* o = &object(); o; o = o->parent()) {
    if (auto* c = root_canvas_on(*o)) return c->screen_matrix() * m;
    // Must precede local_matrix(), which would otherwise give a stale position.
    if (auto* r = o->get_component<UiRect>()) r->sync();
    m = o->transform().local_matrix() * m;
  }
  return m;  // outside any canvas world units are pixels
}

std::array<Vec2, 4> UiRect::screen_corners() {
  const Rect r = local_rect();
  const Affine2 f(to_screen());
  return {f.apply(r.min), f.apply({r.max.x, r.min.y}), f.apply(r.max), f.apply({r.min.x, r.max.y})};
}

Rect UiRect::screen_rect() {
  const auto c = screen_corners();
  // Starts from a corner, not zero, so the box does not stretch to the screen origin.
  Rect out{c[0], c[0]};
  for (const Vec2& p : c) {
    out.min = glm::min(out.min, p);
    out.max = glm::max(out.max, p);
  }
  return out;
}

Vec2 UiRect::screen_center() {
  const Affine2 f(to_screen());
  return f.apply(local_rect().center());
}

std::optional<Vec2> UiRect::screen_to_local(Vec2 pixels) {
  const Affine2 f(to_screen());
  const float det = glm::determinant(f.a);
  // A zero scale on an axis leaves no inverse.
  if (!std::isfinite(det) || std::abs(det) < 1e-12f) return std::nullopt;
  return glm::inverse(f.a) * (pixels - f.b);
}

bool UiRect::contains_screen_point(Vec2 pixels) {
  const auto local = screen_to_local(pixels);
  // Tested in local space, so a rotated rectangle is not hit in the empty corners of its bounding
  // box.
  return local && local_rect().contains(*local);
}

}  // namespace platform
