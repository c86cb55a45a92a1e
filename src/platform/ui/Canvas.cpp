#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiEventSystem.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::Canvas, "Canvas");

Canvas* Canvas::of(const SceneObject& obj) { return obj.get_component_in_parent<Canvas>(); }

bool Canvas::is_root() const {
  for (SceneObject* p = object().parent(); p; p = p->parent())
    if (p->get_component<Canvas>()) return false;
  return true;
}

const Canvas& Canvas::root() const {
  const Canvas* top = this;
  for (SceneObject* p = object().parent(); p; p = p->parent())
    if (auto* c = p->get_component<Canvas>()) top = c;
  return *top;
}

Vec2 Canvas::display_size() const {
  if (!is_root()) return root().display_size();
  // Outside a scene the reference stands in for the display, which makes the scale factor 1.
  return object().scene() ? scene().engine().input().screen_size() : reference_resolution;
}

Rect Canvas::safe_rect() const {
  if (!is_root()) return root().safe_rect();
  const Vec2 d = display_size();
  if (!object().scene()) return {Vec2(0.0f), d};
  const Input::Insets in = scene().engine().input().safe_insets();
  // Insets that are not numbers, negative or past the middle count as none
  // or stop there: the area keeps at least a pixel each way.
  auto inset = [](float v, float limit) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, std::max(limit, 0.0f)) : 0.0f;
  };
  Rect r;
  r.min = {inset(in.left, d.x - 1.0f), inset(in.bottom, d.y - 1.0f)};
  r.max = {d.x - inset(in.right, d.x - 1.0f - r.min.x), d.y - inset(in.top, d.y - 1.0f - r.min.y)};
  return r;
}

float Canvas::scale_factor() const {
  if (!is_root()) return root().scale_factor();
  const Vec2 d = display_size();
  const Vec2 r = reference_resolution;
  // log2 and the divisions below need positive sizes.
  if (d.x <= 0.0f || d.y <= 0.0f || r.x <= 0.0f || r.y <= 0.0f) return 1.0f;
  const float t = std::clamp(match, 0.0f, 1.0f);
  // With a 1170x1080 display, a 2340x1080 reference and match 0.5, this is 0.5 * -1 + 0.5 * 0 =
  // -0.5, a scale of about 0.71.
  const float log_scale = (1.0f - t) * std::log2(d.x / r.x) + t * std::log2(d.y / r.y);
  const float scale = std::exp2(log_scale);
  return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

Vec2 Canvas::size() const { return safe_rect().size() / scale_factor(); }

Mat4 Canvas::screen_matrix() {
  const Vec2 centre = safe_rect().center();
  const float s = scale_factor();
  if (is_root() && !object().parent()) {
    Transform& t = object().transform();
    t.set_local_position(Vec3(centre, 0.0f));
    t.set_local_rotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.set_local_scale(Vec3(s, s, 1.0f));
  }
  Mat4 m = glm::translate(Mat4(1.0f), Vec3(centre, 0.0f));
  return glm::scale(m, Vec3(s, s, 1.0f));
}

bool Canvas::full_bleed(const UiRect& rect) {
  const SceneObject* parent = rect.object().parent();
  const Canvas* canvas = parent ? parent->get_component<Canvas>() : nullptr;
  return canvas && canvas->is_root() && rect.anchor_min() == Vec2(0.0f) && rect.anchor_max() == Vec2(1.0f) &&
         rect.size_delta() == Vec2(0.0f);
}

void Canvas::on_create() {
  scene().system<UiEventSystem>();
  screen_matrix();
}

}  // namespace platform
