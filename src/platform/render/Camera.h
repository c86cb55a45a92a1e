#pragma once
// A camera: where the scene is seen from and how it is projected. The
// renderer draws every active, enabled camera in draw order (lowest depth
// first); a camera with a target texture draws into it instead of the
// screen. Looking along the object's forward (+z), up along its up (+y).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/render/RenderTexture.h"

namespace platform {

class Scene;

enum class ClearMode { skybox, color, depth, nothing };

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Camera : public Component {
 public:
  float field_of_view = 60.0f;  // vertical, degrees
  float near_clip = 0.3f;
  float far_clip = 1000.0f;
  float depth = 0.0f;           // draw order: lower draws first
  std::string clear = "skybox";  // "skybox", "color", "depth", "nothing"
  Color background{0.19f, 0.3f, 0.47f, 1.0f};
  Vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height as parts of the target
  bool orthographic = false;
  float orthographic_size = 5.0f;  // half the view's height in world units
  std::shared_ptr<RenderTexture> target_texture;  // resource path; none: the screen

  static void fields(FieldList<Camera>& f) {
    f.add("field_of_view", &Camera::field_of_view);
    f.add("near_clip", &Camera::near_clip);
    f.add("far_clip", &Camera::far_clip);
    f.add("depth", &Camera::depth);
    f.add("clear", &Camera::clear);
    f.add("background", &Camera::background);
    f.add("viewport", &Camera::viewport);
    f.add("orthographic", &Camera::orthographic);
    f.add("orthographic_size", &Camera::orthographic_size);
    f.add("target_texture", &Camera::target_texture);
  }

  ClearMode clear_mode() const;

  // Size in pixels of what the camera draws into: its target texture, or
  // the screen; the viewport applied.
  Vec2 pixel_size(const Vec2& screen_size) const;
  float aspect(const Vec2& screen_size) const;

  // Left-handed matrices (OpenGL depth range -1..1).
  Mat4 view_matrix() const;
  Mat4 projection_matrix(float aspect) const;

  // A ray from the camera through a point in pixels (origin bottom-left, as
  // touches report it) of a screen of the given size.
  Ray screen_point_to_ray(const Vec2& pixel, const Vec2& screen_size) const;
  // A world point in pixels (x, y) and its distance in front of the camera (z).
  Vec3 world_to_screen_point(const Vec3& world, const Vec2& screen_size) const;

  // The first active, enabled camera tagged "MainCamera", or nullptr.
  static Camera* main(const Scene& scene);
  // Every active, enabled camera: cameras drawing into textures first, then
  // those drawing to the screen, each by depth, ties in hierarchy order.
  static std::vector<Camera*> draw_order(const Scene& scene);
};

}  // namespace platform
