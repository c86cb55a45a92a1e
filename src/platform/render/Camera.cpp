/*
 * Turns a camera's settings and transform into view and projection matrices, and uses them to map
 * between screen pixels and the world in both directions. Both mappings take their viewport size
 * and aspect from the same helpers, so they agree with each other. A target texture, when set,
 * replaces the screen size throughout. The static functions pick the main camera and the order in
 * which enabled cameras draw.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace platform {

CURBSIDE_COMPONENT(Camera);

ClearMode Camera::clear_mode() const {
  if (clear == "color") return ClearMode::color;
  if (clear == "depth") return ClearMode::depth;
  if (clear == "nothing") return ClearMode::nothing;
  return ClearMode::skybox;
}

Vec2 Camera::pixel_size(const Vec2& screen_size) const {
  const Vec2 full = target_texture ? Vec2(static_cast<float>(target_texture->width),
                                          static_cast<float>(target_texture->height))
                                   : screen_size;
  return full * Vec2(viewport.z, viewport.w);
}

float Camera::aspect(const Vec2& screen_size) const {
  const Vec2 s = pixel_size(screen_size);
  // An empty viewport gives 1, which avoids a division by zero.
  return s.y > 0.0f ? s.x / s.y : 1.0f;
}

Mat4 Camera::view_matrix() const {
  // Scale is left out, so a scaled parent does not stretch the view.
  const Mat4 world = glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  return glm::inverse(world);
}

Mat4 Camera::projection_matrix(float aspect) const {
  // The clamps keep the depth range from collapsing: near 0 and far 0 become 0.0001 and 0.0011.
  const float n = std::max(near_clip, 1e-4f);
  const float f = std::max(far_clip, n + 1e-3f);
  if (orthographic) {
    // The size is half the view height: size 5 at aspect 2 shows 20 by 10 units.
    const float h = orthographic_size;
    return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, n, f);
  }
  return glm::perspectiveLH_NO(glm::radians(std::clamp(field_of_view, 1.0f, 179.0f)), aspect, n, f);
}

Ray Camera::screen_point_to_ray(const Vec2& pixel, const Vec2& screen_size) const {
  const Vec2 full = target_texture ? Vec2(static_cast<float>(target_texture->width),
                                          static_cast<float>(target_texture->height))
                                   : screen_size;
  const Vec2 origin_px = full * Vec2(viewport.x, viewport.y);
  const Vec2 size = pixel_size(screen_size);
  // With an 800x600 screen and viewport (0.5, 0, 0.5, 1), pixel (600, 300) is (0.5, 0.5) of the
  // viewport, so ndc is (0, 0).
  const Vec2 ndc = Vec2(size.x > 0 ? (pixel.x - origin_px.x) / size.x : 0.5f,
                        size.y > 0 ? (pixel.y - origin_px.y) / size.y : 0.5f) * 2.0f - 1.0f;
  const Mat4 inv = glm::inverse(projection_matrix(aspect(screen_size)) * view_matrix());
  // Depth -1 is the near plane and 1 the far plane, as in the _NO projections, so the ray starts
  // on the near plane and not at the camera.
  Vec4 a = inv * Vec4(ndc, -1.0f, 1.0f);
  Vec4 b = inv * Vec4(ndc, 1.0f, 1.0f);
  Ray r;
  r.origin = Vec3(a) / a.w;
  r.direction = glm::normalize(Vec3(b) / b.w - r.origin);
  return r;
}

Vec3 Camera::world_to_screen_point(const Vec3& world, const Vec2& screen_size) const {
  const Vec2 full = target_texture ? Vec2(static_cast<float>(target_texture->width),
                                          static_cast<float>(target_texture->height))
                                   : screen_size;
  const Vec2 size = pixel_size(screen_size);
  const Vec4 view = view_matrix() * Vec4(world, 1.0f);
  const Vec4 clip = projection_matrix(aspect(screen_size)) * view;
  // In perspective, w is zero for a point level with the camera; it maps to the viewport centre.
  const Vec2 ndc = std::abs(clip.w) > 1e-12f ? Vec2(clip) / clip.w : Vec2(0.0f);
  const Vec2 px = full * Vec2(viewport.x, viewport.y) + (ndc * 0.5f + 0.5f) * size;
  // z is the distance along the view axis, negative behind the camera; callers need it because
  // such points still get pixel coordinates.
  return Vec3(px, view.z);
}

Camera* Camera::main(const Scene& scene) {
  for (Camera* c : scene.find_components<Camera>())
    if (c->enabled() && c->object().compare_tag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::draw_order(const Scene& scene) {
  std::vector<Camera*> out;
  for (Camera* c : scene.find_components<Camera>())
    if (c->enabled()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    const bool at = a->target_texture != nullptr, bt = b->target_texture != nullptr;
    // Cameras with a target texture come first whatever their depth; equal depths keep the scene's
    // order because the sort is stable.
    if (at != bt) return at;
    return a->depth < b->depth;
  });
  return out;
}

}  // namespace platform
