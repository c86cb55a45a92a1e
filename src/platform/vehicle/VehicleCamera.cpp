/*
 * Works out where the current view wants the rig, then eases the rig there or jumps. place only
 * calculates; on_after_frame applies the result. A new target, a chosen view or snap() sets snap_,
 * which the next on_after_frame with a target uses up.
 */
#include "platform/vehicle/VehicleCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/vehicle/SceneVehicles.h"
#include "platform/vehicle/VehicleController.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::VehicleCamera, "VehicleCamera");

std::vector<CameraView> VehicleCamera::default_views() {
  CameraView chase;
  CameraView top;
  top.name = "Top";
  top.top_down = true;
  top.height = 18.0f;
  top.distance = 0.0f;
  top.follow = 6.0f;
  top.field_of_view = 55.0f;
  CameraView rear;
  rear.name = "Rear";
  rear.distance = 4.8f;
  rear.height = 1.9f;
  rear.look_height = 1.0f;
  rear.look_ahead = 6.0f;
  rear.follow = 14.0f;
  return {chase, top, rear};
}

void VehicleCamera::on_create() {
  if (views.empty()) views = default_views();
  if (!camera) camera = object().get_component_in_children<Camera>(true);
  // Clamping needs at least one view, which the default_views step above ensures.
  view_index = std::clamp(view_index, 0, static_cast<int>(views.size()) - 1);
  apply_view();
  scene().system<SceneVehicles>().camera_created(*this);
}

void VehicleCamera::on_destroy() {
  if (Scene* s = object().scene()) s->system<SceneVehicles>().camera_gone(*this);
}

const CameraView& VehicleCamera::view() const {
  static const CameraView fallback;
  if (views.empty()) return fallback;
  return views[static_cast<std::size_t>(std::clamp(view_index, 0, static_cast<int>(views.size()) - 1))];
}

void VehicleCamera::next_view() {
  if (views.empty()) return;
  set_view((view_index + 1) % static_cast<int>(views.size()));
}

void VehicleCamera::set_view(int index) {
  if (views.empty()) return;
  // The second modulo brings negative indexes into range: with 3 views, -1 gives (-1 + 3) % 3 = 2.
  view_index = ((index % static_cast<int>(views.size())) + static_cast<int>(views.size())) % static_cast<int>(views.size());
  apply_view();
  snap_ = true;
}

void VehicleCamera::apply_view() {
  if (Camera* c = camera.get()) c->field_of_view = view().field_of_view;
}

void VehicleCamera::set_target(VehicleController* vehicle) {
  if (target.get() == vehicle) return;
  target.reset(vehicle);
  snap_ = true;
}

void VehicleCamera::place(Vec3& position, Quat& rotation) const {
  const VehicleController* car = target.get();
  if (!car) return;
  const Transform& t = car->transform();
  const Vec3 origin = t.position();
  // Heading only: the rig does not roll or pitch with the body.
  Vec3 forward = t.forward();
  forward.y = 0.0f;
  // A car pointing straight up or down has no heading, so world +z stands in.
  forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : Vec3(0, 0, 1);
  const CameraView& v = view();
  if (v.top_down) {
    position = origin + Vec3(0.0f, v.height, 0.0f) - forward * v.distance;
    // Looking straight down, world up is parallel to the view and cannot orient it; the heading
    // serves as up instead.
    rotation = glm::quatLookAtLH(Vec3(0, -1, 0), forward);
    return;
  }
  position = origin - forward * v.distance + Vec3(0.0f, v.height, 0.0f);
  const Vec3 look = origin + Vec3(0.0f, v.look_height, 0.0f) + forward * v.look_ahead;
  const Vec3 dir = look - position;
  if (glm::length(dir) > 1e-4f) rotation = glm::quatLookAtLH(glm::normalize(dir), Vec3(0, 1, 0));
}

void VehicleCamera::on_after_frame() {
  if (!target && follow_player) {
    if (VehicleController* p = scene().system<SceneVehicles>().player()) set_target(p);
  }
  if (!target) return;
  // Starting from the present pose keeps the rotation when place finds no direction to look in.
  Vec3 position = transform().position();
  Quat rotation = transform().rotation();
  place(position, rotation);
  const float follow = view().follow;
  if (!snap_ && follow > 0.0f) {
    const float dt = engine().time().real_dt;
    // The exponential makes the catch-up of the position independent of the frame rate. With
    // follow 8 and a frame of 1/60 s, k is about 0.125, an eighth of the gap.
    const float k = 1.0f - std::exp(-follow * dt);
    position = glm::mix(transform().position(), position, k);
    // Rotation closes 1.5 times that part; the cap keeps slerp from overshooting.
    rotation = glm::slerp(transform().rotation(), rotation, std::min(1.0f, k * 1.5f));
  }
  snap_ = false;
  transform().set_position(position);
  transform().set_rotation(rotation);
}

}  // namespace platform
